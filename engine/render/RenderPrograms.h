// The renderer's compiled shader programs.
#pragma once

#include <optional>
#include <string>

#include "engine/render/ShaderCatalog.h"
#include "engine/render/ShaderProgram.h"

namespace eng {

struct RenderPrograms {
  ShaderProgram lit, unlit, sky, blob, screen, present;
  /// Lit and unlit for surfaces without a texture: they sample none and carry fewer values per pixel.
  ShaderProgram litUntextured, unlitUntextured;
  /// The sky for views the sun's disc and glow do not reach.
  ShaderProgram skyWithoutSun;
  /// The mesh program for a kind of shader, with or without a texture.
  const ShaderProgram& mesh(ShaderKind kind, bool textured) const {
    if (kind == ShaderKind::Lit) return textured ? lit : litUntextured;
    return textured ? unlit : unlitUntextured;
  }
  /// Compiles every program for a GL 3.3 core or a GLES 3.0 context; nullopt with the compiler's log.
  static std::optional<RenderPrograms> build(bool gles, std::string& log);
};

}  // namespace eng
