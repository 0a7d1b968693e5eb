// The named shaders a material can ask for, and how each one draws (lighting, blending, depth).
#pragma once

#include <string_view>

namespace eng {

enum class BlendMode { Opaque, AlphaBlend, Additive };
enum class ShaderKind { Lit, Unlit };

struct ShaderTraits {
  std::string_view name;
  ShaderKind kind = ShaderKind::Lit;
  BlendMode blend = BlendMode::Opaque;
};

/// "Standard" (lit), "Unlit", "Transparent" (lit, alpha-blended), "Sprites/Default" (unlit, alpha-blended,
/// for sprites, decals and icons) and "Particles/Additive" (unlit, added to what is behind).
/// An unknown name logs once and draws as "Standard".
const ShaderTraits& shaderTraits(std::string_view name);
bool isKnownShader(std::string_view name);

}  // namespace eng
