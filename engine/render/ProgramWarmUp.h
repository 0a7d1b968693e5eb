// Makes a software renderer compile its code for each of the scene's programs and drawing states
// before they are first needed: Mesa's llvmpipe builds the pixel code of a program for each state it
// is drawn in (blending, depth writes, the target's format) at that first draw, several milliseconds
// each, which otherwise all fall into the first frame of a new scene.
#pragma once

#include <cstddef>

#include "engine/render/GpuMesh.h"

namespace eng {

class GpuResources;
struct RenderPrograms;

class ProgramWarmUp {
 public:
  ProgramWarmUp(GpuResources& resources, const RenderPrograms& programs);
  /// Draws the next few combinations, each with a triangle of no area inside an empty scissor (nothing
  /// shows), into the framebuffer now bound; false once every one has been drawn.
  bool step(int combinations);
  /// Starts again (the scene is drawn into another kind of target, say).
  void restart() { next_ = 0; }
  bool done() const;

 private:
  void draw(std::size_t combination);
  GpuResources& resources_;
  const RenderPrograms& programs_;
  GpuMesh triangle_;
  GlVertexArray emptyVao_;
  std::size_t next_ = 0;
};

}  // namespace eng
