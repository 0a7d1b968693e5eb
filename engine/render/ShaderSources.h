// The GLSL bodies of the renderer's programs (no version line: ShaderProgram adds the right one).
#pragma once

#include <string_view>

namespace eng::shaders {

struct Source {
  std::string_view name;
  std::string_view vertex;
  std::string_view fragment;
};

/// Meshes lit by one directional light and hemispheric ambient, with fog.
extern const Source lit;
/// Meshes and sprites without lighting, with fog.
extern const Source unlit;
/// Put in front of the lit or unlit bodies: the variant for surfaces without a texture, which samples
/// none and carries fewer values to the pixels.
extern const std::string_view untextured;
/// The sky gradient behind everything.
extern const Source sky;
/// Put in front of the sky's bodies: the sky without the sun's disc and glow.
extern const std::string_view noSun;
/// How bright the sun's glow is next to the sun (it falls off as the tenth power of the cosine).
inline constexpr float kSunGlow = 0.16f;
/// Soft ellipses on the ground.
extern const Source blob;
/// Screen-space quads of the UI and the GUI: images and glyphs in one batch.
extern const Source screen;
/// Stretches the scene drawn at a smaller size over the screen.
extern const Source present;

}  // namespace eng::shaders
