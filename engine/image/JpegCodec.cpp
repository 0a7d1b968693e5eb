// JPEG through libjpeg-turbo. Its errors leave by longjmp, so everything between setjmp and the library's
// calls is plain data: no object with a destructor lives in the frames a longjmp skips.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "engine/image/ImageDecoders.h"

namespace eng::detail {

namespace {
// Damaged data makes the decoder warn (and fill in grey) instead of failing; this many warnings means
// the file is noise, and stops a crafted file from keeping it busy.
constexpr int kMaxWarnings = 64;

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  int warnings;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr info) {
  auto* e = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, e->message);
  std::longjmp(e->jump, 1);
}

void onMessage(j_common_ptr info, int level) {
  auto* e = reinterpret_cast<ErrorManager*>(info->err);
  if (level >= 0) return;  // trace messages
  if (++e->warnings > kMaxWarnings) {
    std::snprintf(e->message, sizeof e->message, "more than %d corrupt-data warnings", kMaxWarnings);
    std::longjmp(e->jump, 1);
  }
}

enum class Stage { Header, Size, Pixels };

// Returns false with the message in e.message; stage tells which step failed.
bool run(jpeg_decompress_struct& info, ErrorManager& e, std::span<const std::uint8_t> bytes, const ImageLimits& limits,
         DecodedImage& out, Stage& stage) {
  if (setjmp(e.jump)) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  stage = Stage::Header;
  jpeg_read_header(&info, TRUE);
  stage = Stage::Size;
  if (!checkImageSize(info.image_width, info.image_height, limits).empty()) return false;
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
    std::snprintf(e.message, sizeof e.message, "CMYK JPEG images are not supported");
    return false;
  }
  stage = Stage::Pixels;
  // The library's own working memory, bounded as well (progressive files keep every coefficient).
  info.mem->max_memory_to_use = long(limits.maxPixels) * 16 + (8 << 20);
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  const std::size_t stride = std::size_t(info.output_width) * 4;
  out.width = int(info.output_width);
  out.height = int(info.output_height);
  out.hasAlpha = false;
  out.rgba.assign(stride * info.output_height, 0);
  while (info.output_scanline < info.output_height) {
    // Rows come top first; textures keep the bottom row first.
    JSAMPROW row = out.rgba.data() + std::size_t(info.output_height - 1 - info.output_scanline) * stride;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) {
      std::snprintf(e.message, sizeof e.message, "the data ends early");
      return false;
    }
  }
  jpeg_finish_decompress(&info);
  return true;
}
}  // namespace

bool decodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits, DecodedImage& out, std::string& error) {
  jpeg_decompress_struct info;
  std::memset(&info, 0, sizeof info);
  ErrorManager e;
  std::memset(&e, 0, sizeof e);
  info.err = jpeg_std_error(&e.base);
  e.base.error_exit = onError;
  e.base.emit_message = onMessage;
  Stage stage = Stage::Header;
  const bool ok = run(info, e, bytes, limits, out, stage);
  const long long width = info.image_width, height = info.image_height;
  jpeg_destroy_decompress(&info);
  if (ok) return true;
  out = {};
  if (stage == Stage::Size && e.message[0] == '\0') error = checkImageSize(width, height, limits);
  else error = std::string(stage == Stage::Header ? "damaged JPEG header (" : "damaged JPEG data (") + e.message + ")";
  return false;
}

}  // namespace eng::detail
