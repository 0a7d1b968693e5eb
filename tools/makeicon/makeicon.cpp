// Draws the game's desktop icon: a stunt car leaping off a ramp against a sunset, on a rounded tile.
// Usage: makeicon OUT_DIR SIZE... writes OUT_DIR/SIZE.png for each size. Shapes are tested per
// sub-sample, so every size is drawn from the same description and stays crisp.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/image/ImageCodec.h"

namespace {
struct Rgba {
  float r, g, b, a;
};

Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Paints source over destination.
Rgba over(Rgba dst, Rgba src) {
  const float a = src.a + dst.a * (1 - src.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto ch = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
  return {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), a};
}

bool inRoundedSquare(float x, float y, float radius) {
  const float dx = std::max(std::abs(x - 0.5f) - (0.5f - radius), 0.0f);
  const float dy = std::max(std::abs(y - 0.5f) - (0.5f - radius), 0.0f);
  return dx * dx + dy * dy <= radius * radius;
}

bool inCircle(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

// Point (x, y) in the car's own frame: u along the body, v up, both in icon units.
bool inCarBody(float u, float v) {
  if (v < 0 || v > 0.16f || u < 0 || u > 0.46f) return false;
  if (v <= 0.085f) return !(u < 0.02f && v > 0.06f);                      // lower body with a rounded nose
  return u > 0.11f && u < 0.34f && (u - 0.11f) > (v - 0.085f) * 0.9f &&   // cabin with a raked windscreen
         (0.34f - u) > (v - 0.085f) * 0.6f;
}

bool inWindow(float u, float v) {
  return v > 0.095f && v < 0.145f && u > 0.15f && u < 0.31f && (u - 0.15f) > (v - 0.095f) * 0.9f &&
         (0.31f - u) > (v - 0.095f) * 0.6f && std::abs(u - 0.235f) > 0.008f;
}

// The colour at (x, y), with y up, both in 0..1 over the icon.
Rgba sample(float x, float y) {
  Rgba c{0, 0, 0, 0};
  if (!inRoundedSquare(x, y, 0.18f)) return c;
  // Sunset sky with a low sun.
  c = mix(Rgba{1.0f, 0.62f, 0.22f, 1}, Rgba{0.16f, 0.30f, 0.72f, 1}, std::clamp((y - 0.25f) / 0.7f, 0.0f, 1.0f));
  if (inCircle(x, y, 0.76f, 0.66f, 0.12f)) c = over(c, {1.0f, 0.88f, 0.45f, 0.9f});
  // The ramp: a dark wedge rising to its lip on the right, with a striped kerb along its face.
  const float rampTop = 0.10f + (x - 0.02f) * 0.55f;
  const bool onRamp = x > 0.02f && x < 0.42f;
  if (onRamp && y < rampTop && y > 0.08f) c = {0.20f, 0.21f, 0.25f, 1};
  if (onRamp && y < rampTop && y > rampTop - 0.035f) {
    const bool red = int(std::floor((x + y) * 18)) % 2 == 0;
    c = red ? Rgba{0.88f, 0.16f, 0.12f, 1} : Rgba{0.95f, 0.95f, 0.95f, 1};
  }
  if (y <= 0.08f) c = {0.26f, 0.55f, 0.28f, 1};  // ground
  // Speed streaks behind the car.
  for (int i = 0; i < 3; ++i) {
    const float sy = 0.42f + i * 0.07f, sx0 = 0.06f + i * 0.04f;
    if (std::abs(y - (sy + (x - sx0) * 0.35f)) < 0.012f && x > sx0 && x < sx0 + 0.2f) c = over(c, {1, 1, 1, 0.8f});
  }
  // The car, nose up in the air.
  const float angle = 0.30f, ox = 0.40f, oy = 0.46f;
  const float dx = x - ox, dy = y - oy;
  constexpr float kScale = 1.0f / 1.25f;  // the car is drawn 1.25 times its design size
  const float u = (dx * std::cos(angle) + dy * std::sin(angle)) * kScale;
  const float v = (-dx * std::sin(angle) + dy * std::cos(angle)) * kScale;
  if (inCarBody(u, v)) c = {0.92f, 0.14f, 0.10f, 1};
  if (inWindow(u, v)) c = {0.62f, 0.82f, 0.95f, 1};
  if (u > 0.40f && u < 0.46f && v > 0.03f && v < 0.06f) c = {1.0f, 0.95f, 0.6f, 1};  // headlight
  for (float wu : {0.10f, 0.36f}) {
    if (inCircle(u, v, wu, 0.0f, 0.055f)) c = {0.08f, 0.08f, 0.09f, 1};
    if (inCircle(u, v, wu, 0.0f, 0.025f)) c = {0.75f, 0.76f, 0.80f, 1};
  }
  return c;
}

std::vector<std::uint8_t> draw(int size) {
  constexpr int kSub = 4;  // 4x4 samples a pixel
  std::vector<std::uint8_t> rgba(std::size_t(size) * size * 4);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const float x = (px + (sx + 0.5f) / kSub) / size;
          const float y = (py + (sy + 0.5f) / kSub) / size;  // rows are written bottom first
          const Rgba s = sample(x, y);
          r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;
        }
      std::uint8_t* out = &rgba[(std::size_t(py) * size + px) * 4];
      const float n = kSub * kSub;
      auto byte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
      out[0] = byte(a > 0 ? r / a : 0);
      out[1] = byte(a > 0 ? g / a : 0);
      out[2] = byte(a > 0 ? b / a : 0);
      out[3] = byte(a / n);
    }
  return rgba;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: makeicon OUT_DIR SIZE...\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (int i = 2; i < argc; ++i) {
    char* end = nullptr;
    const long size = std::strtol(argv[i], &end, 10);
    if (!end || *end || size < 8 || size > 1024) {
      std::fprintf(stderr, "makeicon: not a size from 8 to 1024: %s\n", argv[i]);
      return 2;
    }
    const auto pixels = draw(int(size));
    const auto file = dir / (std::to_string(size) + ".png");
    if (!eng::writePng(file, int(size), int(size), pixels)) {
      std::fprintf(stderr, "makeicon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
