// What the last frame cost the GPU: draw calls and triangles.
#pragma once

namespace eng {

struct FrameStats {
  int drawCalls = 0;
  long triangles = 0;
  void count(long triangleCount) {
    ++drawCalls;
    triangles += triangleCount;
  }
};

}  // namespace eng
