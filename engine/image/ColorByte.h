// A colour channel in 0..1 as the byte textures and vertex colours store it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace eng {

/// Clamped to 0..1 and rounded to the nearest byte, halves up (what std::lround gives); the sum is exact
/// in double, and cheaper than lround for the hundreds of thousands of pixels a painted texture has.
inline std::uint8_t colorByte(float v) { return std::uint8_t(int(double(std::clamp(v, 0.0f, 1.0f) * 255.0f) + 0.5)); }

}  // namespace eng
