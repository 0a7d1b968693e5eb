// The format decoders behind decodeImage(); each checks the header's size against the limits first.
#pragma once

#include <span>
#include <string>

#include "engine/image/ImageCodec.h"

namespace eng::detail {

/// Empty when the size is acceptable; otherwise why not.
std::string checkImageSize(long long width, long long height, const ImageLimits& limits);

bool decodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits, DecodedImage& out, std::string& error);
bool decodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits, DecodedImage& out, std::string& error);
/// Top row first in the file, bottom row first in memory, as textures keep them.
bool encodePngRgba(int width, int height, std::span<const std::uint8_t> rgba, std::vector<std::uint8_t>& out);

}  // namespace eng::detail
