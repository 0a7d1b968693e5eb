// The renderer's compiled shader programs.
#pragma once

#include <optional>
#include <string>

#include "engine/render/ShaderProgram.h"

namespace eng {

struct RenderPrograms {
  ShaderProgram lit, unlit, sky, blob, screen;
  /// Compiles every program for a GL 3.3 core or a GLES 3.0 context; nullopt with the compiler's log.
  static std::optional<RenderPrograms> build(bool gles, std::string& log);
};

}  // namespace eng
