// Where the shared end point, boundary and base objects stand for each level of each mode.
#pragma once

#include <optional>
#include <span>

#include "engine/core/Math.h"
#include "progress/GameplayMode.h"

/// Which object a level raises as its base.
enum class BaseObject { None, Bbase, Own };

struct LevelPlacement {
  eng::Vec3 endpoint{0.0f};
  /// The end point faces (0, yaw, 0).
  float endpointYaw = 0;
  BaseObject base = BaseObject::None;
  /// The base object stands at (0, baseHeight, 0).
  float baseHeight = 0;
  std::optional<eng::Vec3> boundery;
};

/// The rows of one mode, index = level number.
std::span<const LevelPlacement> levelPlacements(GameplayMode mode);
