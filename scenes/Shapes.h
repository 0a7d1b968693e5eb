// Solid shapes for the 3D scenes: a child object per piece, so models read as lists of parts.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace shape {

enum class Kind { Box, Wedge, Cylinder, Wheel, Sphere };

struct ShapeDef {
  Kind kind = Kind::Box;
  /// Centre in the parent's frame.
  eng::Vec3 center{0.0f};
  /// Full extents; a cylinder or wheel uses x and z as its diameter and y as its height (or width).
  eng::Vec3 size{1.0f};
  eng::Vec3 euler{0.0f};
  eng::Vec4 color{1, 1, 1, 1};
};

/// A named piece under parent.
eng::Object* add(eng::Scene& scene, eng::Object* parent, std::string name, const ShapeDef& def);

}  // namespace shape
