// Bike dials. Pixels are stored bottom row first, and the GUI turns clockwise with y down, so a screen
// angle a lies along (cos a, -sin a) in pixel rows.
#include "scenes/BikeDials.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GeneratedAssets.h"
#include "engine/image/ColorByte.h"
#include "engine/image/Texture.h"

namespace {
constexpr float kPi = 3.14159265f;

// Writes straight into the pixels: a dial face is tens of thousands of them, made once.
void put(std::vector<std::uint8_t>& pixels, int width, int x, int y, const eng::Vec4& c) {
  std::uint8_t* p = pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
  p[0] = eng::colorByte(c.r);
  p[1] = eng::colorByte(c.g);
  p[2] = eng::colorByte(c.b);
  p[3] = eng::colorByte(c.a);
}
}  // namespace

std::shared_ptr<eng::Texture> paintDial(int size, float stopAngle, int ticks, float redFrom) {
  auto t = eng::Texture::create(size, size);
  std::vector<std::uint8_t>& pixels = t->mutablePixels();
  const float c = float(size) / 2, r = c - 1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d > r) continue;
      const float edge = std::clamp(r - d, 0.0f, 1.0f);  // soft outer edge
      eng::Vec4 col{0.96f, 0.95f, 0.9f, edge};
      if (d > r - size * 0.05f) col = {0.1f, 0.11f, 0.14f, edge};  // rim
      else if (d > r - size * 0.07f) col = {0.75f, 0.76f, 0.8f, 1};
      // Ticks, in their ring only: the screen angle of this pixel, measured clockwise from the right.
      const bool inTickRing = d < r - size * 0.08f && d > r - size * 0.16f;
      float a = inTickRing ? std::atan2(-dy, dx) * 180 / kPi : 0;
      if (a > 0) a -= 360;
      if (inTickRing && a >= stopAngle - 1 && a <= 1) {
        const float step = -stopAngle / float(ticks);
        const float k = (a - stopAngle) / step;
        const float near = std::fabs(k - std::round(k)) * step * kPi / 180 * d;  // pixels off the nearest tick
        const bool major = int(std::lround(k)) % 2 == 0;
        const float width = major ? 2.2f : 1.2f;
        if (near < width && (major || d > r - size * 0.12f)) {
          const bool red = std::round(k) >= float(ticks) * redFrom;
          col = red ? eng::Vec4{0.85f, 0.1f, 0.1f, 1} : eng::Vec4{0.12f, 0.12f, 0.15f, 1};
        }
      }
      if (d < size * 0.05f) col = {0.15f, 0.15f, 0.18f, 1};  // hub
      put(pixels, size, x, y, col);
    }
  t->markChanged();
  return t;
}

std::shared_ptr<eng::Texture> paintNeedle(int length, int thickness) {
  auto t = eng::Texture::create(length, thickness);
  for (int y = 0; y < thickness; ++y)
    for (int x = 0; x < length; ++x) {
      // Tapering towards the tip.
      const float half = float(thickness) / 2 * (1.0f - 0.7f * float(x) / float(length));
      const float off = std::fabs(float(y) + 0.5f - float(thickness) / 2);
      if (off <= half) t->setPixel(x, y, {0.9f, 0.12f, 0.08f, 1});
    }
  return t;
}

namespace {
struct Face {
  const char* name;
  std::shared_ptr<eng::Texture> (*paint)();
};
// The gauges draw them at half (speed) and two thirds (revs) of these sizes: painted finer than shown.
const Face kFaces[] = {{"bike speed dial", [] { return paintDial(288, -215, 14, 0.86f); }},
                       {"bike rev dial", [] { return paintDial(264, -200, 12, 0.75f); }},
                       {"bike needle", [] { return paintNeedle(120, 10); }}};

std::shared_ptr<eng::Texture> face(eng::Engine& engine, const Face& f) {
  // The gauges only read them; the cache hands out const assets.
  return std::const_pointer_cast<eng::Texture>(engine.module<eng::GeneratedAssets>().get<eng::Texture>(f.name, f.paint));
}
}  // namespace

BikeDialFaces bikeDialFaces(eng::Engine& engine) { return {face(engine, kFaces[0]), face(engine, kFaces[1]), face(engine, kFaces[2])}; }

void prepareBikeDialFaces(eng::Engine& engine) {
  for (const Face& f : kFaces) engine.module<eng::GeneratedAssets>().prepare<eng::Texture>(f.name, f.paint);
}
