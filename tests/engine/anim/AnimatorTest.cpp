// Animator states chosen by parameters, tweens, layer blending, keyframes, IK and look-at.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorIKReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using eng::AnimProperty;
using eng::Vec3;
using eng::Vec4;

// Runs an Animator on small object trees and compares the positions, angles, colours and log lines
// it produces with values worked out by hand. Each test makes an AnimWorld, builds its objects,
// hands the animator a description and finishes the scene before any frame runs. Parameters,
// weights and goals changed between frames show their effect when the next frame is stepped.
// Reacher supplies the hand and head goals from inside the animator's own IK pass.
struct AnimWorld {
  AnimWorld() { scene = &engine.loadEmptyScene("Anim"); }
  /// Runs frames of 0.05 s for the given seconds.
  void run(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient of 3.9999 still gives 4 frames and not
    // 3.
    for (int i = 0; i < int(seconds / 0.05f + 0.5f); ++i) engine.step(0.05f);
  }
  eng::Engine engine;
  eng::Scene* scene = nullptr;
};

float zDegrees(const eng::Transform& t) {
  // Angles above 180 are brought below zero, so a roll read as 350 compares as -10.
  float z = t.localEulerAngles().z;
  return z > 180 ? z - 360 : z;
}

TEST(Animator, ParametersChooseStatesThatTweenTheirValues) {
  AnimWorld w;
  eng::Object* drawer = w.scene->createObject("uianim");
  auto* rect = drawer->add<eng::RectTransform>();
  // The drawer starts where the Closed pose puts it, so the first check sees a drawer at rest.
  rect->anchoredPosition = {-170, 0};
  auto* bar = w.scene->createObject("ParkingBar", drawer)->add<eng::Image>();
  auto* anim = drawer->add<eng::Animator>();
  eng::AnimatorDef def;
  // Closed has no condition and would fit at any time. Listed after Open, it is taken only while
  // the "Open" parameter is false.
  def.layers.push_back({.name = "Drawer",
                        .states = {{.name = "Open", .when = {{"Open"}}, .fadeSeconds = 0.4f,
                                    .pose = {{"", AnimProperty::AnchoredPosition, {170, 0, 0, 0}}}},
                                   {.name = "Closed", .fadeSeconds = 0.4f,
                                    .pose = {{"", AnimProperty::AnchoredPosition, {-170, 0, 0, 0}}}}}});
  // Red needs both of its conditions, and "level" must be above 2, not equal to it. Plain has no
  // pose of its own, so entering it gives the bar back the colour it had before Red.
  def.layers.push_back({.name = "Bar",
                        .states = {{.name = "Red", .when = {{"Paint"}, {"level", eng::AnimTest::Greater, 2}}, .fadeSeconds = 0,
                                    .pose = {{"ParkingBar", AnimProperty::Color, {1, 0, 0, 1}}}},
                                   {.name = "Plain", .fadeSeconds = 0}}});
  anim->setDescription(def);
  w.scene->finishBuild();
  w.run(0.1f);
  EXPECT_EQ(anim->currentState(0), "Closed");
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -170);

  anim->setBool("Open", true);
  w.run(0.2f);
  EXPECT_EQ(anim->currentState(0), "Open");
  // Three frames are 0.15 s of the 0.4 s fade, or 0.375 of the 340 units, which puts the drawer at
  // -42.5.
  EXPECT_NEAR(rect->anchoredPosition.x, -170 + 340 * 0.15f / 0.4f, 1.0f);  // 3 frames after the switch frame
  w.run(0.4f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 170);

  // Closing half way through opening turns back from where the drawer is, not from the open end.
  anim->setBool("Open", false);
  w.run(0.2f);
  const float halfway = rect->anchoredPosition.x;
  anim->setBool("Open", true);
  w.engine.step(0.05f);
  // The frame that switches state starts the new fade without advancing it, so the drawer must
  // still be where the broken-off closing left it.
  EXPECT_NEAR(rect->anchoredPosition.x, halfway, 0.01f);
  w.run(0.5f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 170);

  // Every condition of a state must hold; without fade the colour switches at once and back to what it was.
  anim->setBool("Paint", true);
  w.run(0.05f);
  // Paint is on but level has not been raised, so one condition fails and the bar stays white.
  EXPECT_EQ(bar->color, Vec4(1, 1, 1, 1));
  anim->setInteger("level", 3);
  w.run(0.05f);
  EXPECT_EQ(bar->color, Vec4(1, 0, 0, 1));
  anim->setBool("Paint", false);
  w.run(0.05f);
  EXPECT_EQ(bar->color, Vec4(1, 1, 1, 1));
}

TEST(Animator, LayerWeightsBlendLayersAndFloatsBlendPoses) {
  AnimWorld w;
  eng::Object* rider = w.scene->createObject("Rider");
  // The inner call runs first and makes "root" under the rider, which gives the path "root/Spine"
  // used by the poses below.
  eng::Object* spine = w.scene->createObject("Spine", w.scene->createObject("root", rider));
  auto* anim = rider->add<eng::Animator>();
  eng::AnimatorDef def;
  def.layers.push_back({.name = "Base", .states = {{.name = "Sit", .pose = {{"root/Spine", AnimProperty::Position, {0, 1, 0, 0}}}}}});
  // Lean is added on top of the layer below it, and the float picks the pose between two
  // neighbouring points: 0.5 lies half way from 0 to -20 degrees and gives -10.
  def.layers.push_back({.name = "Lean",
                        .blending = eng::AnimLayerBlend::Additive,
                        .states = {{.name = "Lean",
                                    .blendParameter = "lean",
                                    .blend = {{-1, {{"root/Spine", AnimProperty::Rotation, {0, 0, 20, 0}}}},
                                              {0, {{"root/Spine", AnimProperty::Rotation, {0, 0, 0, 0}}}},
                                              {1, {{"root/Spine", AnimProperty::Rotation, {0, 0, -20, 0}}}}}}}});
  // This layer is not additive, so its weight pulls the height from the base pose's 1 towards its
  // own 0: a weight of 0.25 gives 0.75. At the starting weight of 0 it has no effect.
  def.layers.push_back({.name = "LowSpeed",
                        .weight = 0,
                        .states = {{.name = "FootDown", .pose = {{"root/Spine", AnimProperty::Position, {0, 0, 0, 0}}}}}});
  anim->setDescription(def);
  w.scene->finishBuild();

  struct Case {
    float lean, lowSpeedWeight, leanWeight;
    float height, roll;
  };
  // Columns are lean, weight of layer 2, weight of layer 1, then the expected height and roll.
  // With lean 1 and layer 1 at half weight, -20 degrees shrinks to -10.
  const Case cases[] = {
      {0, 0, 1, 1, 0}, {-1, 0, 1, 1, 20}, {0.5f, 0, 1, 1, -10}, {3, 0, 1, 1, -20},  // held beyond the last point
      {1, 0, 0.5f, 1, -10}, {0, 0.25f, 1, 0.75f, 0}, {0, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lean " << c.lean << ", layer 2 " << c.lowSpeedWeight << ", layer 1 " << c.leanWeight);
    // All three inputs are set for each row, so no row depends on what the one before it left in
    // the shared animator.
    anim->setFloat("lean", c.lean);
    anim->setLayerWeight(2, c.lowSpeedWeight);
    anim->setLayerWeight(1, c.leanWeight);
    w.run(0.05f);
    EXPECT_NEAR(spine->transform().localPosition().y, c.height, 1e-4f);
    EXPECT_NEAR(zDegrees(spine->transform()), c.roll, 0.01f);
  }
}

TEST(Animator, KeyframesFollowTheSpeedAndMissingTargetsAreLoggedOnce) {
  AnimWorld w;
  eng::Object* o = w.scene->createObject("Pusher");
  auto* anim = o->add<eng::Animator>();
  eng::AnimatorDef def;
  // The keys move the object from 0 up to 4 and back to 0 over two seconds. The first key also
  // names a "Leg" that is never created, which provokes the log line counted at the end.
  def.layers.push_back({.states = {{.name = "Push",
                                    .keys = {{0, {{"", AnimProperty::Position, {0, 0, 0, 0}}, {"Leg", AnimProperty::Scale, {2, 2, 2, 0}}}},
                                             {1, {{"", AnimProperty::Position, {0, 0, 4, 0}}}},
                                             {2, {{"", AnimProperty::Position, {0, 0, 0, 0}}}}}}}});
  anim->setDescription(def);
  w.scene->finishBuild();
  // Taken after the scene is finished, so only lines logged while frames run are counted.
  std::size_t mark = eng::Log::instance().history().size();
  w.run(0.05f);  // the state starts at time 0
  w.run(0.5f);
  // Half a second is half way to the key at 1 s, so z is half of 4.
  EXPECT_NEAR(o->transform().localPosition().z, 2, 1e-3f);
  anim->speed = 0;
  w.run(0.5f);
  // At speed 0 the state's time stands still at 0.5 s, however many frames pass.
  EXPECT_NEAR(o->transform().localPosition().z, 2, 1e-3f);
  anim->speed = 2;
  w.run(0.5f);  // one more second of motion: past the top and half way down
  EXPECT_NEAR(o->transform().localPosition().z, 2, 1e-3f);
  w.run(0.5f);  // wraps round to 0.5 s into the next cycle
  EXPECT_NEAR(o->transform().localPosition().z, 2, 1e-3f);
  // Each find moves mark past the line it found, so the loop counts the matches and ends after the
  // last one.
  std::size_t lines = 0;
  while (eng::Log::instance().findSince(mark, "no object \"Leg\"")) ++lines;
  EXPECT_EQ(lines, 1u);
}

/// Sets the goals during the IK pass, as the rider's behaviour does.
class Reacher : public eng::Behaviour, public eng::AnimatorIKReceiver {
 public:
  std::string_view typeName() const override { return "Reacher"; }
  // Goals and weights are written again in each pass from the public fields, so a test changes a
  // field and steps a frame. Position and rotation of the hand share one weight.
  void onAnimatorIK(eng::Animator& a, int) override {
    ++calls;
    a.setIKPosition(eng::AvatarIKGoal::RightHand, goal);
    a.setIKPositionWeight(eng::AvatarIKGoal::RightHand, weight);
    a.setIKRotation(eng::AvatarIKGoal::RightHand, eng::quatFromEuler({0, 90, 0}));
    a.setIKRotationWeight(eng::AvatarIKGoal::RightHand, weight);
    a.setLookAtPosition(look);
    a.setLookAtWeight(lookWeight);
  }
  Vec3 goal{0.0f}, look{0.0f};
  // The look weight starts at 0, which leaves the head alone while the arm is being tested.
  float weight = 1, lookWeight = 0;
  int calls = 0;
};

TEST(Animator, HandsReachTheirGoalsAndTheHeadTurnsToItsTarget) {
  AnimWorld w;
  eng::Object* rider = w.scene->createObject("Rider");
  eng::Object* arm = w.scene->createObject("rArm", rider);
  eng::Object* forearm = w.scene->createObject("rForearm", arm);
  eng::Object* hand = w.scene->createObject("rHand", forearm);
  forearm->transform().setLocalPosition({0, -1, 0});
  hand->transform().setLocalPosition({0, -1, 0});
  // A slight bend tells the solver which way the elbow goes.
  forearm->transform().setLocalEulerAngles({0, 0, 10});
  eng::Object* head = w.scene->createObject("Head", rider);
  head->transform().setLocalPosition({0, 1, 0});
  auto* anim = rider->add<eng::Animator>();
  eng::AnimatorDef def;
  // The three paths run from shoulder to elbow to hand, each starting at the rider that holds the
  // animator.
  def.rightHand = {"rArm", "rArm/rForearm", "rArm/rForearm/rHand"};
  def.head = "Head";
  anim->setDescription(def);
  auto* reacher = rider->add<Reacher>();
  w.scene->finishBuild();

  // The goal is 1.5 from the shoulder, within the reach of 2 that the two bones of length 1 have.
  reacher->goal = {1, -1, 0.5f};
  w.run(0.05f);
  EXPECT_EQ(reacher->calls, 1);
  EXPECT_NEAR(glm::distance(hand->transform().position(), reacher->goal), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(arm->transform().position(), Vec3(0)), 0, 1e-6f);  // the shoulder stays put
  EXPECT_NEAR(glm::distance(forearm->transform().position(), Vec3(0)), 1, 1e-4f);  // bones keep their length
  const eng::Quat want = eng::quatFromEuler({0, 90, 0});
  // A quaternion and its negative are the same turn, so the sign of the dot product is dropped.
  EXPECT_NEAR(std::abs(glm::dot(hand->transform().rotation(), want)), 1, 1e-4f);

  // Half weight goes half way, and stays there frame after frame instead of creeping on towards the goal.
  reacher->weight = 0.5f;
  w.run(0.05f);
  const Vec3 halfway = hand->transform().position();
  // The first point is the hand without IK: the forearm's 10 degree bend puts it at (sin 10, -1 -
  // cos 10), or (0.1736, -1.9848). Half way from there to the goal is about (0.587, -1.492, 0.25).
  EXPECT_NEAR(glm::distance(halfway, glm::mix(Vec3(0.1736f, -1.9848f, 0), reacher->goal, 0.5f)), 0, 1e-3f);
  w.run(0.5f);
  EXPECT_NEAR(glm::distance(hand->transform().position(), halfway), 0, 1e-4f);

  // Out of reach: the arm points straight at the goal.
  reacher->weight = 1;
  reacher->goal = {5, 0, 0};
  w.run(0.05f);
  // The goal is 5 away but the stretched arm measures only 2, so the hand stops at x = 2 on the
  // line to it.
  EXPECT_NEAR(hand->transform().position().x, 2, 1e-2f);
  EXPECT_NEAR(hand->transform().position().y, 0, 1e-2f);

  // The head turns its forward (+z) all or half of the way to the look target.
  reacher->look = {1, 1, 1};
  reacher->lookWeight = 1;
  w.run(0.05f);
  const Vec3 forward = head->transform().rotation() * Vec3(0, 0, 1);
  // The head sits at height 1, the same as the target, so the direction to it is level: (1, 0, 1),
  // a turn of 45 degrees.
  EXPECT_NEAR(glm::dot(forward, glm::normalize(Vec3(1, 0, 1))), 1, 1e-4f);
  reacher->lookWeight = 0.5f;
  w.run(0.2f);
  const Vec3 half = head->transform().rotation() * Vec3(0, 0, 1);
  // The z part of a unit vector is the cosine of its angle to +z. The clamp keeps a rounding error
  // just above 1 from turning acos into NaN. Four frames at half weight must still give 22.5
  // degrees, so the turn does not add up.
  EXPECT_NEAR(glm::degrees(std::acos(std::clamp(half.z, -1.0f, 1.0f))), 22.5f, 0.1f);
}

}  // namespace
