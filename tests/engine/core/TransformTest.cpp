// Transforms: the Euler convention, hierarchy, conversions and look-at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/engine/core/ExpectNear.h"

using eng::Vec3;

using eng::test::expectNear;

namespace {
// Angles compare on the circle, so 359.9995 and 0 are the same.
float circularGap(float a, float b) {
  // Folds the difference into 0 to 360, then takes the shorter way round: 359.9995 against 0 gives
  // 0.0005.
  float d = std::fmod(std::abs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}
}  // namespace

TEST(Euler, RoundTripsNearZeroAndThreeSixtyStayInRange) {
  const Vec3 cases[] = {{0, 0, 0},       {0, 359.99f, 0},  {0, -0.01f, 0},  {359.5f, 0.5f, 359.9f},
                        {10, 200, 30},   {0, 179.1014f, 0}, {0, -98.39221f, 0}, {80, 45, 10},
                        {300, 270, 180}, {0.001f, 360, 0}};
  for (const Vec3& in : cases) {
    const Vec3 out = eng::eulerFromQuat(eng::quatFromEuler(in));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(out[i], 0.0f);
      EXPECT_LT(out[i], 360.0f);
    }
    // Same rotation back, whatever representative was chosen.
    const eng::Quat a = eng::quatFromEuler(in), b = eng::quatFromEuler(out);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; a value near 1 means equal rotations.
    EXPECT_GT(std::abs(glm::dot(a, b)), 0.99999f) << in.x << "," << in.y << "," << in.z;
    // Pitch x and pitch 180 - x with heading and roll each half a turn further describe the same
    // rotation, so angles are compared one by one only where the pitch is near 0.
    if (in.x > -1 && in.x < 1) {
      EXPECT_LT(circularGap(out.y, in.y), 1e-2f);
      EXPECT_LT(circularGap(out.z, in.z), 1e-2f);
    }
  }
}

TEST(Euler, HeadingThenPitchThenRollInAYUpZForwardFrame) {
  eng::Engine engine;
  auto& scene = engine.loadEmptyScene();
  auto& t = scene.createObject("T")->transform();
  t.setEulerAngles({0, 90, 0});
  expectNear(t.forward(), {1, 0, 0});
  t.setEulerAngles({90, 0, 0});
  expectNear(t.forward(), {0, -1, 0});  // positive pitch looks down
  // Tells the order of the turns apart. Roll takes right from +X to +Y, which the heading leaves
  // alone, and takes up to -X, which the heading turns to +Z. With the heading applied first,
  // right would end at -Z.
  t.setEulerAngles({0, 90, 90});
  expectNear(t.right(), {0, 1, 0});
  expectNear(t.up(), {0, 0, 1});
}

TEST(TransformHierarchy, MovingTheParentMovesTheChildAndConversionsInvert) {
  eng::Engine engine;
  auto& scene = engine.loadEmptyScene();
  auto* parent = scene.createObject("Parent");
  auto* child = scene.createObject("Child", parent);
  child->transform().setLocalPosition({0, 0, 2});
  parent->transform().setPosition({10, 0, 0});
  parent->transform().setEulerAngles({0, 90, 0});
  // The local offset (0, 0, 2) is turned by the parent's heading to (2, 0, 0) and added to x = 10.
  // Doubling the parent's scale below makes the offset 4, hence 14.
  expectNear(child->transform().position(), {12, 0, 0});
  parent->transform().setLocalScale({2, 2, 2});
  expectNear(child->transform().position(), {14, 0, 0});
  const Vec3 p(3, -4, 5);
  expectNear(child->transform().inverseTransformPoint(child->transform().transformPoint(p)), p);
  // setPosition() takes a world position, so the parent's move, turn and scale have to be undone
  // to get the local one.
  child->transform().setPosition({0, 1, 0});
  expectNear(child->transform().position(), {0, 1, 0});
  // Re-parenting keeps the world pose by default.
  child->setParent(nullptr);
  expectNear(child->transform().position(), {0, 1, 0});
}

TEST(TransformHierarchy, LookAtAndLocalRotation) {
  eng::Engine engine;
  auto& scene = engine.loadEmptyScene();
  auto& t = scene.createObject("Cam")->transform();
  t.setPosition({0, 5, -10});
  t.lookAt({0, 5, 0});
  expectNear(t.forward(), {0, 0, 1});
  expectNear(t.up(), {0, 1, 0});
  // The target lies 10 units along +X from the camera, level with it.
  t.lookAt({10, 5, -10});
  expectNear(t.forward(), {1, 0, 0});
  t.setEulerAngles({0, 0, 0});
  // rotate() adds to the present rotation, so two turns of 30 degrees read back as 60.
  t.rotate({0, 30, 0});
  t.rotate({0, 30, 0});
  EXPECT_NEAR(t.eulerAngles().y, 60, 1e-3);
}

namespace {
struct ChangeLog : eng::TransformWatcher {
  std::vector<std::string> seen;
  void transformChanged(eng::Object& o, bool reparented) override { seen.push_back(o.name() + (reparented ? " reparented" : "")); }
};
}  // namespace

TEST(TransformWatch, OwnAndAncestorChangesReachTheWatcherOthersDoNot) {
  eng::Engine engine;
  eng::Scene& s = engine.loadEmptyScene();
  eng::Object* root = s.createObject("Root");
  eng::Object* mid = s.createObject("Mid", root);
  eng::Object* leaf = s.createObject("Leaf", mid);
  eng::Object* sibling = s.createObject("Sibling", root);
  eng::Object* elsewhere = s.createObject("Elsewhere");
  // Declared after the engine, so it is destroyed first; it is taken off the transform before the
  // test ends.
  ChangeLog log;
  leaf->transform().addWatcher(&log);
  sibling->transform().setPosition({1, 0, 0});
  elsewhere->transform().setLocalScale({2, 2, 2});
  leaf->transform().setLocalPosition(leaf->transform().localPosition());  // a write counts, even of the same value
  root->transform().setEulerAngles({0, 90, 0});
  mid->transform().rotate({0, 10, 0});
  // One entry each for the leaf's own write, the turn of root and the turn of mid. They name the
  // watched object, not the one that moved, and the sibling and the unrelated object add none.
  EXPECT_EQ(log.seen, (std::vector<std::string>{"Leaf", "Leaf", "Leaf"}));
  log.seen.clear();
  mid->setParent(elsewhere);  // the chain changes above the watched object
  elsewhere->transform().translate({0, 1, 0});
  root->transform().translate({0, 1, 0});  // no longer above it
  // Moving mid reports the leaf as reparented although its direct parent is the same. Elsewhere is
  // now an ancestor, so its move counts too.
  EXPECT_EQ(log.seen, (std::vector<std::string>{"Leaf reparented", "Leaf"}));
  log.seen.clear();
  leaf->transform().removeWatcher(&log);
  elsewhere->transform().translate({0, 1, 0});
  leaf->transform().setLocalPosition({3, 3, 3});
  EXPECT_TRUE(log.seen.empty()) << "a removed watcher hears nothing";
}
