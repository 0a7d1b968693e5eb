// The GL blending of each blend mode, shared by every pass that draws the scene's materials.
#pragma once

#include <epoxy/gl.h>

#include "engine/render/ShaderCatalog.h"

namespace eng {

/// Opaque turns blending off; alpha keeps the destination's alpha growing, additive leaves it alone.
inline void applyBlend(BlendMode mode) {
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  if (mode == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace eng
