// Test support: an engine drawing into an offscreen GL surface, and pixel reads of what it drew.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/WindowPlatform.h"

namespace eng::test {

/// Derive a fixture from this and call GL_OR_SKIP() first in each test that draws.
struct OffscreenEngine : ::testing::Test {
  Engine engine;
  WindowPlatform* window = nullptr;

  void SetUp() override {
    Log::instance().setConsoleLevel(LogLevel::Error);
    WindowDef def;
    def.offscreen = true;
    def.width = 320;
    def.height = 180;
    if (auto p = WindowPlatform::create(engine, def)) {
      window = p.get();
      engine.setPlatform(std::move(p));
    }
  }
  /// Draws the scene once more and reads it back.
  CapturedImage draw() { return window->capture(engine); }
  static Vec4 pixel(const CapturedImage& image, int x, int y) {
    const std::size_t i = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
    return Vec4(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]) / 255.0f;
  }
};

#define GL_OR_SKIP() \
  if (!window) GTEST_SKIP() << "no OpenGL context could be made (SDL offscreen driver with Mesa needed)"

}  // namespace eng::test
