// Procedural meshes: well-formed, facing outward with windings the renderer's culling agrees with, and
// of the sizes their definitions ask for.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "engine/render/BasicShapes.h"
#include "engine/render/TrackShapes.h"

using namespace eng;

namespace {
struct ShapeCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  /// Closed and convex: every face looks away from the middle of the bounds.
  bool convex;
};

const ShapeCase kShapes[] = {
    {"box", [] { return makeBox({{2, 4, 6}}); }, true},
    {"quad", [] { return makeQuad({{2, 1}}); }, false},
    {"sphere", [] { return makeSphere({1.5f, 20, 12}); }, true},
    {"capsule", [] { return makeCapsule({0.5f, 3, 16, 6}); }, true},
    {"cylinder", [] { return makeCylinder({0.5f, 2, 16, true}); }, true},
    {"wheel", [] { return makeWheel({0.4f, 0.3f}); }, false},
    {"ramp", [] { return makeRamp({4, 8, 2}); }, true},
    {"tube", [] { return makeTube({3, 0.3f, 10, 360, 24}); }, false},
    {"half pipe", [] { return makeHalfPipe({3, 0.3f, 10, 180, 24}); }, false},
    {"curved road", [] { return makeCurvedRoad({8, 0.4f, 20, 90, 5, 2, 0}); }, false},
    {"left curve", [] { return makeCurvedRoad({8, 0.4f, 20, -45, 0, 0, 0}); }, false},
};

Vec3 faceNormal(const Mesh& m, std::size_t t) {
  const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
  return glm::cross(b - a, c - a);
}
}  // namespace

TEST(Shapes, AreWellFormedAndTheirWindingMatchesTheirNormals) {
  for (const ShapeCase& s : kShapes) {
    const auto mesh = s.make();
    ASSERT_TRUE(mesh) << s.name;
    EXPECT_TRUE(mesh->valid()) << s.name;
    EXPECT_GT(mesh->triangleCount(), 0u) << s.name;
    EXPECT_FALSE(mesh->bounds().empty()) << s.name;

    int disagree = 0;
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
      const Vec3 n = faceNormal(*mesh, t);
      if (glm::length(n) < 1e-6f) continue;
      for (int k = 0; k < 3; ++k)
        if (glm::dot(n, mesh->normals[mesh->indices[t + std::size_t(k)]]) <= 0) ++disagree;
    }
    EXPECT_EQ(disagree, 0) << s.name << ": vertex normals and triangle windings disagree";
    if (!s.convex) continue;
    const Vec3 middle = mesh->bounds().center();
    int inward = 0;
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
      const Vec3 c = (mesh->positions[mesh->indices[t]] + mesh->positions[mesh->indices[t + 1]] +
                      mesh->positions[mesh->indices[t + 2]]) / 3.0f;
      const Vec3 n = faceNormal(*mesh, t);
      if (glm::length(n) >= 1e-6f && glm::dot(n, c - middle) < 0) ++inward;
    }
    EXPECT_EQ(inward, 0) << s.name << ": faces looking inward";
    // Closed solids have no holes and one winding: each edge is walked once each way.
    std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> edges;
    auto key = [](Vec3 p) { return std::array<long, 3>{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)}; };
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
      if (glm::length(faceNormal(*mesh, t)) < 1e-6f) continue;
      for (int k = 0; k < 3; ++k)
        ++edges[{key(mesh->positions[mesh->indices[t + std::size_t(k)]]),
                 key(mesh->positions[mesh->indices[t + std::size_t((k + 1) % 3)]])}];
    }
    int open = 0;
    for (const auto& [e, n] : edges) {
      auto back = edges.find({e.second, e.first});
      if (n != 1 || back == edges.end() || back->second != 1) ++open;
    }
    EXPECT_EQ(open, 0) << s.name << ": edges not shared by exactly two triangles";
  }
}

TEST(Shapes, HaveTheSizesTheirDefinitionsAskFor) {
  auto near = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-3f; };
  EXPECT_TRUE(near(makeBox({{2, 4, 6}})->bounds().extents(), {1, 2, 3}));
  const Bounds ramp = makeRamp({4, 8, 2})->bounds();
  EXPECT_TRUE(near(ramp.min, {-2, 0, -4}));
  EXPECT_TRUE(near(ramp.max, {2, 2, 4}));
  // The tube's inner bottom is the floor at y = 0; the wall's thickness hangs below it.
  const Bounds tube = makeTube({3, 0.3f, 10, 360, 24})->bounds();
  EXPECT_NEAR(tube.min.y, -0.3f, 1e-3f);
  EXPECT_NEAR(tube.max.y, 6.3f, 1e-3f);
  EXPECT_NEAR(makeHalfPipe({3, 0.3f, 10, 180, 24})->bounds().max.y, 3.0f, 1e-3f);
  const Bounds wheel = makeWheel({0.4f, 0.3f})->bounds();
  EXPECT_NEAR(wheel.extents().x, 0.15f, 1e-3f);
  EXPECT_NEAR(wheel.extents().y, 0.4f, 1e-2f);
  // A right turn of 90 degrees round a centre line of radius 20 ends 20 to the right and 20 ahead,
  // heading right; its outer edge bulges 4 to the left of the start.
  const Bounds road = makeCurvedRoad({8, 0.4f, 20, 90, 0, 0, 0})->bounds();
  EXPECT_NEAR(road.max.x, 20, 0.05f);
  EXPECT_NEAR(road.min.x, -4, 0.05f);
  EXPECT_NEAR(road.max.z, 24, 0.05f);
  EXPECT_NEAR(road.max.y, 0, 1e-3f);
  EXPECT_NEAR(makeCurvedRoad({8, 0.4f, 20, 90, 0, 3, 0})->bounds().max.y, 3, 1e-3f);
}
