// The table of named shaders.
#include "engine/render/ShaderCatalog.h"

#include <set>
#include <string>

#include "engine/core/Log.h"

namespace eng {

namespace {
// Finds shader traits by exact name with a linear scan of one constant table; an unknown name
// falls back to the first row, so "Standard" must stay first.
constexpr ShaderTraits kShaders[] = {
    {"Standard", ShaderKind::Lit, BlendMode::Opaque},
    {"Unlit", ShaderKind::Unlit, BlendMode::Opaque},
    {"Transparent", ShaderKind::Lit, BlendMode::AlphaBlend},
    {"Sprites/Default", ShaderKind::Unlit, BlendMode::AlphaBlend},
    {"Particles/Additive", ShaderKind::Unlit, BlendMode::Additive},
};
}  // namespace

bool isKnownShader(std::string_view name) {
  for (const ShaderTraits& t : kShaders)
    if (t.name == name) return true;
  return false;
}

const ShaderTraits& shaderTraits(std::string_view name) {
  for (const ShaderTraits& t : kShaders)
    if (t.name == name) return t;
  // Remembers the reported names for the life of the process, so a bad name asked for every frame
  // is logged once.
  static std::set<std::string, std::less<>> warned;
  if (warned.insert(std::string(name)).second)
    logWarning("shaderTraits(): no shader named \"" + std::string(name) + "\"; drawing with \"Standard\"");
  return kShaders[0];
}

}  // namespace eng
