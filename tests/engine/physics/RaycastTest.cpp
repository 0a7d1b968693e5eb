// Ray and sphere casts: closest surface, triggers skipped, layers, an ignored body, distances and bad input.
#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleBvhCache.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {
// Lines up three boxes along z for casts from the origin. Tests that want them call build() first;
// the mesh tests make their own scene. The far wall is created before the near one, so a cast that
// returned the first collider created would fail.
struct RaycastTest : PhysicsFixture {
  Object* nearWall = nullptr;
  Object* farWall = nullptr;
  Object* zone = nullptr;
  void build() {
    farWall = box("Far", {0, 0, 10}, {4, 4, 1});  // face at z = 9.5
    nearWall = box("Near", {0, 0, 5}, {4, 4, 1});  // face at z = 4.5
    zone = box("Zone", {0, 0, 2}, {4, 4, 1});
    // The zone spans z 1.5 to 2.5, in front of both walls, so a cast that did not skip triggers
    // would stop at 1.5.
    zone->get<eng::BoxCollider>()->setIsTrigger(true);
    scene->finishBuild();
    steps(1);
  }
};
}  // namespace

TEST_F(RaycastTest, HitsTheClosestSurfaceAndSkipsTriggers) {
  build();
  // The direction has length 3 on purpose: distance is in world units, 4.5, not in multiples of
  // the direction, which would give 1.5.
  auto hit = world().raycast({0.5f, 0.5f, 0}, {0, 0, 3});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), nearWall);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1, 1e-4f);
  EXPECT_FALSE(world().raycast({0.5f, 0.5f, 0}, {0, 0, 1}, 4.4f)) << "short of the wall";
  // From behind, the far wall's back face is at z = 10.5, so the distance is 20 - 10.5 = 9.5.
  auto back = world().raycast({0, 0, 20}, {0, 0, -1});
  ASSERT_TRUE(back);
  EXPECT_EQ(&back->collider->object(), farWall);
  EXPECT_NEAR(back->distance, 9.5f, 1e-3f);
}

TEST_F(RaycastTest, LayersAndTheIgnoredBodyAreLeftOut) {
  build();
  // No step follows a layer change here: the next cast must already see it.
  nearWall->get<eng::Collider>()->setLayer(8);
  auto all = world().raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(all);
  EXPECT_EQ(&all->collider->object(), nearWall) << "the default mask takes layer 8";
  auto masked = world().raycast({0, 0, 0}, {0, 0, 1}, 100, ~(1u << 8));
  ASSERT_TRUE(masked);
  EXPECT_EQ(&masked->collider->object(), farWall);
  nearWall->get<eng::Collider>()->setLayer(eng::kIgnoreRaycastLayer);
  auto byDefault = world().raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(byDefault);
  EXPECT_EQ(&byDefault->collider->object(), farWall);

  auto* rb = nearWall->add<eng::Rigidbody>();
  rb->setIsKinematic(true);
  // Off the ignore layer again, so that passing the near wall is down to the body given to the
  // cast.
  nearWall->get<eng::Collider>()->setLayer(0);
  steps(1);
  auto skipping = world().raycast({0, 0, 0}, {0, 0, 1}, 100, eng::kAllLayers, rb);
  ASSERT_TRUE(skipping);
  EXPECT_EQ(&skipping->collider->object(), farWall);
}

TEST_F(RaycastTest, SphereCastStopsWhereTheSphereTouches) {
  build();
  auto hit = world().sphereCast({1.8f, 0, 0}, 0.5f, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), nearWall);
  // Distance is how far the sphere's centre travels: it touches the face at 4.5 with radius 0.5,
  // so it stops at 4.0, while the point lies on the wall.
  EXPECT_NEAR(hit->distance, 4.0f, 0.01f);
  EXPECT_NEAR(hit->point.z, 4.5f, 0.01f);
  // Passing beside the wall's edge: a ray misses, the fat sphere does not.
  EXPECT_FALSE(world().raycast({2.3f, 0, 0}, {0, 0, 1}, 8));
  // The centre passes 0.3 outside the edge at x = 2, within the radius of 0.5. A reach of 8 ends
  // before the far wall, so only the near one can be hit.
  EXPECT_TRUE(world().sphereCast({2.3f, 0, 0}, 0.5f, {0, 0, 1}, 8));
}

TEST_F(RaycastTest, StaticTriangleMeshIsHitOnItsTriangles) {
  // A ramp of two triangles rising along z.
  Object* ramp = scene->createObject("Ramp");
  // Both triangles are wound so that their normals point up and back along z, about (0, 0.89,
  // -0.45).
  ramp->add<eng::MeshCollider>()->setMesh({{-2, 0, 0}, {2, 0, 0}, {2, 2, 4}, {-2, 2, 4}}, {0, 2, 1, 0, 3, 2});
  scene->finishBuild();
  steps(1);
  // Height is half of z, so the hit is at y = 1. The ray comes down exactly on the diagonal the
  // two triangles share, where a gap between them would let it through.
  auto hit = world().raycast({0, 10, 2}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), ramp);
  EXPECT_NEAR(hit->point.y, 1, 1e-3f);
  EXPECT_GT(hit->normal.y, 0.85f);
  EXPECT_LT(hit->normal.z, -0.4f);
}

TEST_F(RaycastTest, UnusableRaysAreRefusedWithALogLine) {
  build();
  // Marks the end of the log, so that lines written earlier cannot satisfy the searches below.
  std::size_t from = eng::Log::instance().history().size();
  EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(world().raycast({NAN, 0, 0}, {0, 0, 1}));
  EXPECT_FALSE(world().sphereCast({0, 0, 0}, -1, {0, 0, 1}));
  EXPECT_TRUE(eng::Log::instance().findSince(from, "PhysicsWorld::raycast()"));
  EXPECT_TRUE(eng::Log::instance().findSince(from, "PhysicsWorld::sphereCast()"));
}

TEST_F(RaycastTest, TreePreparedAsideIsTheOneTheSameTrianglesUseLater) {
  const std::vector<Vec3> vertices{{-2, 0, 0}, {2, 0, 0}, {2, 2, 4}, {-2, 2, 4}};
  const std::vector<std::uint32_t> indices{0, 2, 1, 0, 3, 2};
  // The cache belongs to the engine, not to a scene, so a tree in it can outlast the collider that
  // asked for it.
  auto& trees = engine.module<eng::TriangleBvhCache>();
  {
    // Made in a scene that is never opened, as a loading screen does it.
    eng::Scene aside(engine, "aside", -1);
    auto* c = aside.createObject("Ramp")->add<eng::MeshCollider>();
    c->setMesh(vertices, indices);
    c->prepareTree({1, 1, 1});
    EXPECT_EQ(trees.built(), 1);
    c->prepareTree({1, 1, 1});
    EXPECT_EQ(trees.built(), 1) << "prepared once";
  }
  Object* ramp = scene->createObject("Ramp");
  ramp->add<eng::MeshCollider>()->setMesh(vertices, indices);
  Object* bigger = scene->createObject("BiggerRamp");
  bigger->transform().setPosition({10, 0, 0});
  // Doubled in size it spans x from 6 to 14, clear of the ray cast down at x = 0.
  bigger->transform().setLocalScale({2, 2, 2});
  bigger->add<eng::MeshCollider>()->setMesh(vertices, indices);
  scene->finishBuild();
  steps(1);
  // One tree from the scene aside plus one for the scaled ramp; a count of 3 would mean the plain
  // ramp had built its own again.
  EXPECT_EQ(trees.built(), 2) << "the ramp found its tree; the scaled one has other triangles and built its own";
  auto hit = world().raycast({0, 10, 2}, {0, -1, 0});
  ASSERT_TRUE(hit) << "the prepared tree is a working one";
  EXPECT_EQ(&hit->collider->object(), ramp);
  EXPECT_NEAR(hit->point.y, 1, 1e-3f);
}

TEST_F(RaycastTest, TriangleMeshReplacedInPlayIsHitOnItsNewTriangles) {
  // Bullet reads an unscaled collider's own triangles; the old ones must not be what it reads after.
  Object* floor = scene->createObject("Floor");
  auto* c = floor->add<eng::MeshCollider>();
  c->setMesh({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}, {0, 2, 1, 0, 3, 2});
  scene->finishBuild();
  steps(1);
  // Same indices and vertex count, only the height goes from 0 to 3, so a hit at y = 0 would show
  // that the old triangles are still in use.
  c->setMesh({{-2, 3, -2}, {2, 3, -2}, {2, 3, 2}, {-2, 3, 2}}, {0, 2, 1, 0, 3, 2});
  steps(1);
  auto hit = world().raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 3, 1e-3f);
}
