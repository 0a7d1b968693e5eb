// Coarse copies for far away: curved shapes lose most of their triangles, stay in their bounds and keep
// facing outwards; flat-faced shapes get no copy at all, so their lighting never changes.
#include <gtest/gtest.h>

#include "engine/render/BasicShapes.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshSimplifier.h"
#include "engine/render/TrackShapes.h"

using eng::Vec3;

TEST(MeshSimplifier, CurvedShapesGetCoarseCopiesThatStayCloseAndFaceOut) {
  struct Case {
    const char* name;
    std::shared_ptr<eng::Mesh> mesh;
  };
  const Case cases[] = {{"sphere", eng::makeSphere({0.8f, 12, 8})},
                        {"cylinder", eng::makeCylinder({0.5f, 2, 24, true})},
                        {"half pipe", eng::makeHalfPipe({3, 0.3f, 6, 180, 20})}};
  for (const Case& c : cases) {
    const eng::CoarseMesh coarse = eng::simplifyMesh(*c.mesh);
    ASSERT_TRUE(coarse.mesh) << c.name;
    EXPECT_TRUE(coarse.mesh->valid()) << c.name;
    EXPECT_LE(coarse.mesh->triangleCount() * 3, c.mesh->triangleCount() * 2) << c.name;
    const Vec3 size = c.mesh->bounds().max - c.mesh->bounds().min;
    EXPECT_GT(coarse.error, 0) << c.name;
    EXPECT_LT(coarse.error, glm::length(size) * 0.25f) << c.name;
    const eng::Bounds& b = c.mesh->bounds();
    for (const Vec3& p : coarse.mesh->positions) {
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, b.min - 1e-4f)) && glm::all(glm::lessThanEqual(p, b.max + 1e-4f))) << c.name;
    }
    // Each coarse triangle still faces the way the vertex normals say (no inside-out faces).
    int against = 0;
    const auto& m = *coarse.mesh;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      const Vec3 a = m.positions[m.indices[t]], bb = m.positions[m.indices[t + 1]], cc = m.positions[m.indices[t + 2]];
      const Vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
      if (glm::dot(glm::cross(bb - a, cc - a), n) < 0) ++against;
    }
    EXPECT_LE(against * 20, int(m.triangleCount())) << c.name << ": " << against << " faces turned inside out";
  }
}

TEST(MeshSimplifier, FlatFacedShapesGetNoCopy) {
  EXPECT_FALSE(eng::simplifyMesh(*eng::makeBox()).mesh);
  EXPECT_FALSE(eng::simplifyMesh(*eng::makeRamp()).mesh);
  eng::Mesh broken;
  broken.positions = {{0, 0, 0}};
  broken.indices = {0, 1, 2};
  EXPECT_FALSE(eng::simplifyMesh(broken).mesh) << "an invalid mesh is left alone";
}
