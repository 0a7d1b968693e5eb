#include "engine/render/ProgramWarmUp.h"

#include <array>

#include "engine/render/BlendState.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPrograms.h"

namespace eng {

namespace {
// The states the scene renderer draws each program in: opaque with depth writes, see-through and
// additive without; the sky behind everything; the blob shadows pushed towards the eye.
ShaderProgram RenderPrograms::*const kMeshPrograms[] = {&RenderPrograms::lit, &RenderPrograms::unlit,
                                                        &RenderPrograms::litUntextured, &RenderPrograms::unlitUntextured};
// Opaque, AlphaBlend and Additive, in the order BlendMode lists them.
constexpr std::size_t kMeshStates = 3;
constexpr std::size_t kCount = std::size(kMeshPrograms) * kMeshStates + 3;
}  // namespace

ProgramWarmUp::ProgramWarmUp(GpuResources& resources, const RenderPrograms& programs)
    : resources_(resources), programs_(programs) {}

bool ProgramWarmUp::done() const { return next_ >= kCount; }

bool ProgramWarmUp::step(int combinations) {
  if (done()) return false;
  if (triangle_.indexCount() == 0) {
    const Vertex3D v{};
    const std::array<Vertex3D, 3> vertices{v, v, v};
    const std::array<std::uint32_t, 3> indices{0, 1, 2};
    triangle_.upload(vertices, indices);
  }
  if (!emptyVao_) emptyVao_ = makeVertexArray();
  // Nothing may show: no pixel passes an empty scissor, and the triangle has no area either.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 0, 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  for (int i = 0; i < combinations && !done(); ++i) draw(next_++);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  return !done();
}

void ProgramWarmUp::draw(std::size_t k) {
  const ShaderProgram* p = nullptr;
  BlendMode blend = BlendMode::Opaque;
  bool depthWrite = true, offset = false;
  if (k < std::size(kMeshPrograms) * kMeshStates) {
    p = &(programs_.*kMeshPrograms[k / kMeshStates]);
    blend = static_cast<BlendMode>(k % kMeshStates);
    depthWrite = blend == BlendMode::Opaque;
  } else if (k == kCount - 3) {
    p = &programs_.sky;
    depthWrite = false;
  } else if (k == kCount - 2) {
    p = &programs_.skyWithoutSun;
    depthWrite = false;
  } else {
    p = &programs_.blob;
    blend = BlendMode::AlphaBlend;
    depthWrite = false;
    offset = true;
  }
  p->use();
  p->set("uMainTex", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, resources_.whiteTexture());
  glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
  applyBlend(blend);
  if (offset) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  if (p == &programs_.sky || p == &programs_.skyWithoutSun) {
    glBindVertexArray(emptyVao_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
  } else {
    triangle_.bind();
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
  }
}

}  // namespace eng
