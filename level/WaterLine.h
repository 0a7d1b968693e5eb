// A water line of the floating-object simulation: where the surface cuts one of a hull's buoyancy triangles.
#pragma once

#include "engine/core/Math.h"

struct BuoyancyTriangle;

struct WaterLine {
  WaterLine(const eng::Vec3& p0, const eng::Vec3& p1, const BuoyancyTriangle* tri) : p0(p0), p1(p1), tri(tri) {}

  eng::Vec3 p0;
  eng::Vec3 p1;
  const BuoyancyTriangle* tri;
};
