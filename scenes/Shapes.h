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
  /// Level geometry that never moves: drawn from merged batches.
  bool isStatic = false;
  /// 0 matte to 1 glossy.
  float smoothness = 0.2f;
  /// Vehicles collide with it (level geometry); a box, wedge or sphere of the same shape.
  bool solid = false;
};

/// A named piece under parent; pieces of one colour share a material.
eng::Object* add(eng::Scene& scene, eng::Object* parent, std::string name, const ShapeDef& def);

}  // namespace shape
