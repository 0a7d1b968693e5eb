// What decides which meshes can share one draw call: program, texture, shine and (for static batches)
// the patch of ground they stand on.
#pragma once

#include <cstdint>
#include <memory>
#include <tuple>

#include "engine/render/ShaderCatalog.h"

namespace eng {

struct BatchKey {
  ShaderKind kind = ShaderKind::Lit;
  std::uint64_t textureId = 0;
  float smoothness = 0;
  int cellX = 0, cellZ = 0;
  bool operator<(const BatchKey& o) const {
    return std::tie(kind, textureId, smoothness, cellX, cellZ) < std::tie(o.kind, o.textureId, o.smoothness, o.cellX, o.cellZ);
  }
  bool operator==(const BatchKey& o) const = default;
};

}  // namespace eng
