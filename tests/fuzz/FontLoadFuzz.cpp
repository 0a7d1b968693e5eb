// Font files: any bytes load or are refused, and a loaded font draws, measures and kerns without a fault.
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    eng::Log::instance().silenceConsole();
    return true;
  }();
  (void)quiet;
  std::string error;
  auto font = eng::Font::fromBytes(std::vector<std::uint8_t>(data, data + size), "fuzz", error);
  if (!font) return 0;
  const char32_t text[] = {U'S', U'T', U'U', U'N', U'T', U' ', U'g', U'7', U'\u00e9', U'\u20ac', U'\U0001F600'};
  for (int px : {9, 24, 96}) {
    (void)font->metrics(px);
    for (std::size_t i = 0; i < std::size(text); ++i) {
      (void)font->glyph(text[i], px);
      if (i > 0) (void)font->kerning(text[i - 1], text[i], px);
    }
  }
  return 0;
}
