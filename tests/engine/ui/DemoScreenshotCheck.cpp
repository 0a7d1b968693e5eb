// Checks a screenshot of the engine demo scene: sky, fog on the far ground, lit track pieces, the menu
// panel with its button, and the GUI banner turned about its centre. Exits 77 (skipped) without a file.
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/image/Texture.h"

using namespace eng;

namespace {
int failures = 0;
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "demo screenshot: %s\n", what);
    ++failures;
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  Log::instance().setConsoleLevel(LogLevel::Error);
  auto shot = Texture::fromFile(argv[1]);
  if (!shot) {
    std::fprintf(stderr, "demo screenshot: no picture at %s (no OpenGL context?)\n", argv[1]);
    return 77;
  }
  if (shot->width() != 1280 || shot->height() != 720) {
    std::fprintf(stderr, "demo screenshot: expected 1280x720, found %dx%d\n", shot->width(), shot->height());
    return 1;
  }
  // Pixels are addressed from the top-left corner, as in an image viewer.
  auto at = [&](int x, int y) { return shot->getPixel(x, 719 - y); };
  const Vec3 fog(0.70f, 0.82f, 0.94f);
  const Vec4 sky = at(640, 5);
  check(sky.b > sky.r + 0.2f, "the sky at the top is not blue");
  const float nearGround = glm::length(Vec3(at(1200, 700)) - fog), farGround = glm::length(Vec3(at(1150, 250)) - fog);
  check(farGround < nearGround * 0.8f, "the far ground is not fogged more than the near ground");
  const Vec4 ramp = at(800, 270);
  check(ramp.r > 0.85f && ramp.g > 0.7f && ramp.b < 0.45f, "the sunlit ramp is not bright yellow");
  const Vec4 panel = at(60, 360);
  check(panel.b > panel.r && panel.r + panel.g + panel.b < 0.9f, "the menu panel is not dark blue");
  const Vec4 play = at(180, 290);
  check(play.r > 0.8f && play.g > 0.4f && play.g < 0.7f && play.b < 0.2f, "the PLAY button is not orange");
  // The banner is turned 8 degrees anticlockwise about its centre: its right end stands higher.
  auto bannerTop = [&](int x) {
    for (int y = 0; y < 160; ++y) {
      const Vec4 c = at(x, y);
      if (c.r > 0.6f && c.g < 0.35f && c.b < 0.4f) return y;
    }
    return -1;
  };
  const int left = bannerTop(560), right = bannerTop(780);
  check(left > 0 && right > 0, "the GUI banner is missing");
  check(right < left - 15, "the GUI banner is not turned about its centre");
  return failures ? 1 : 0;
}
