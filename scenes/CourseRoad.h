// The road of a course as geometry: the colours of each mode, and the road, channel and pipe sections
// that stretches of a course are made of, with the triangles of their colliders.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshBuilder.h"
#include "level/CoursePath.h"

namespace eng {
class Material;
class Object;
class Scene;
}  // namespace eng

namespace course {

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

struct Palette {
  Vec4 road, roadSide, kerbA, kerbB, line, support, pipeA, pipeB, kicker, ground, hazard, obstacle;
};

Palette paletteOf(CourseTheme theme);
/// White: the colours are in the vertices, so every course piece shares one material and batches.
const std::shared_ptr<eng::Material>& paintedMaterial();

// Geometry and the matching collider triangles of one stretch.
struct Stretch {
  eng::MeshBuilder visual;
  std::vector<Vec3> colliderVertices;
  std::vector<std::uint32_t> colliderIndices;
  bool any = false;

  void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward, const Vec4& color, bool solid);
  /// An upright box (pillars, posts): four sides, no top or bottom.
  void column(const Vec3& top, float bottomY, float half, const Vec4& color);
};

/// Makes the stretch an object under parent (static batched mesh and triangle collider) and empties it.
void flushStretch(eng::Scene& scene, eng::Object& parent, Stretch& s, int index);

bool isRoadLike(Surface s);
float thicknessOf(Surface s);
/// The road between two samples: kerbs, the surface's paint, sides and underside.
void roadSegment(Stretch& st, const PathSample& a, const PathSample& b, int seg, const Palette& pal, CourseTheme theme,
                 RoadSurface finish);
/// A pair of glowing lamp posts on the road's edges at a sample (drawn unlit, for night courses).
void edgeLamps(eng::MeshBuilder& lamps, const PathSample& s);
float pipeHalfFloor(float radius, float floorWidth);
float pipeAxisHeight(float radius, float floorWidth);
/// A half-pipe (or, closed, a whole tube) between two samples.
void pipeSegment(Stretch& st, const PathSample& a, const PathSample& b, bool closed, float floorWidth, int seg, const Palette& pal);
/// The flat floor through a tube.
void tubeFloor(Stretch& st, const PathSample& a, const PathSample& b, float floorWidth, const Palette& pal);
/// The width of the road that leads into the pipe starting at sample i.
float roadWidthAt(const std::vector<PathSample>& s, std::size_t i);

}  // namespace course
