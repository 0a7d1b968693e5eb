// Image decoding with the limits of a downloaded icon and of the game's own files.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/core/Log.h"
#include "engine/image/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Millions of inputs, each of which may log a refusal: the fuzzer's own report is what is kept.
  static const bool quiet = [] {
    eng::Log::instance().silenceConsole();
    return true;
  }();
  (void)quiet;
  const std::span<const std::uint8_t> bytes(data, size);
  for (const eng::ImageLimits& limits : {eng::kIconImageLimits, eng::kDefaultImageLimits}) {
    std::string error;
    auto image = eng::decodeImage(bytes, limits, &error);
    if (!image) {
      if (error.empty()) std::abort();
      continue;
    }
    if (image->width <= 0 || image->height <= 0 || image->width > limits.maxWidth || image->height > limits.maxHeight ||
        image->rgba.size() != std::size_t(image->width) * std::size_t(image->height) * 4)
      std::abort();
  }
  return 0;
}
