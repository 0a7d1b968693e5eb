// Character joints: a chain hangs together, limits hold, and joints leave and rejoin with their bodies.
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/JointSystem.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {
struct JointTest : PhysicsFixture {
  eng::Rigidbody* link(const std::string& name, const Vec3& at) {
    Object* o = box(name, at, {0.2f, 1, 0.2f});
    auto* rb = o->add<eng::Rigidbody>();
    rb->setMass(2);
    return rb;
  }
  eng::CharacterJoint* join(eng::Rigidbody* lower, eng::Rigidbody* upper, float swing = 40) {
    auto* j = lower->object().add<eng::CharacterJoint>();
    j->connectedBody = upper;
    j->anchor = {0, 0.5f, 0};  // the top end of a one-metre link
    j->swingLimit1 = j->swingLimit2 = swing;
    return j;
  }
  static float distance(eng::Rigidbody* a, eng::Rigidbody* b) { return glm::length(a->position() - b->position()); }
};
}  // namespace

TEST_F(JointTest, ChainHangsFromAPinAndKeepsItsLinksTogether) {
  eng::Rigidbody* top = link("Top", {0, 5, 0});
  eng::Rigidbody* bottom = link("Bottom", {0, 4, 0});
  auto* pin = top->object().add<eng::CharacterJoint>();  // pinned to the world at its top end
  pin->anchor = {0, 0.5f, 0};
  join(bottom, top);
  scene->finishBuild();
  // A shove sideways: the chain swings but does not come apart or fall.
  bottom->setVelocity({3, 0, 0});
  seconds(2);
  EXPECT_TRUE(pin->isBuilt());
  EXPECT_NEAR(distance(top, bottom), 1.0f, 0.05f) << "the links stay joined end to end";
  EXPECT_NEAR(glm::length(top->object().transform().transformPoint({0, 0.5f, 0}) - Vec3(0, 5.5f, 0)), 0, 0.05f)
      << "the pin holds the top end where it was";
}

TEST_F(JointTest, AJointSetUpAfterItWasAddedJoinsTheBodyItWasGiven) {
  eng::Rigidbody* top = link("Top", {0, 5, 0});
  eng::Rigidbody* bottom = link("Bottom", {0, 4, 0});
  top->setIsKinematic(true);
  scene->finishBuild();
  steps(1);
  // Added to a live object, then told what to hang on (as a ragdoll is put together).
  auto* j = bottom->object().add<eng::CharacterJoint>();
  j->connectedBody = top;
  j->anchor = {0, 0.5f, 0};
  j->tryBuild();
  steps(50);
  EXPECT_NEAR(distance(top, bottom), 1.0f, 0.05f) << "it hangs on the body it was given, not on the world";
  top->setIsKinematic(false);
  steps(50);
  EXPECT_LT(bottom->position().y, 3.0f) << "and falls with it";
}

TEST_F(JointTest, SwingLimitStopsALimbFromFoldingOver) {
  // A link lying flat, its pin at one end: gravity swings it down until the limit holds it.
  struct Case {
    float limit;
    float minAngle, maxAngle;  // the link's angle from vertical-down at rest, degrees
  };
  for (const Case c : {Case{20, 60, 80}, Case{80, 0, 15}}) {
    SetUp();
    eng::Rigidbody* arm = link("Arm", {0.5f, 3, 0});
    arm->object().transform().setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
    arm->setAngularDrag(2);
    auto* pin = arm->object().add<eng::CharacterJoint>();
    pin->anchor = {0, 0.5f, 0};
    pin->swingLimit1 = pin->swingLimit2 = c.limit;
    scene->finishBuild();
    seconds(4);
    const Vec3 down = arm->rotation() * Vec3(0, -1, 0);  // from the pinned end to the free end
    const float angle = glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f)));
    EXPECT_GE(angle, c.minAngle) << "limit " << c.limit;
    EXPECT_LE(angle, c.maxAngle) << "limit " << c.limit;
  }
}

TEST_F(JointTest, JointsLeaveWithADestroyedOrDisabledBodyAndComeBackWithIt) {
  eng::Rigidbody* top = link("Top", {0, 5, 0});
  eng::Rigidbody* bottom = link("Bottom", {0, 4, 0});
  top->setIsKinematic(true);
  eng::CharacterJoint* j = join(bottom, top);
  scene->finishBuild();
  steps(5);
  ASSERT_TRUE(j->isBuilt());
  EXPECT_EQ(top->bulletBody()->getNumConstraintRefs(), 1);

  top->setEnabled(false);
  EXPECT_FALSE(j->isBuilt()) << "the joint leaves with its connected body";
  steps(20);
  EXPECT_LT(bottom->position().y, 3.9f) << "unjoined, the lower link falls";
  top->setEnabled(true);
  steps(1);
  EXPECT_TRUE(j->isBuilt()) << "the joint is made again once both bodies are back";

  // Destroying the connected body must not leave Bullet stepping a constraint against it.
  scene->destroy(&top->object());
  steps(3);
  EXPECT_FALSE(j->isBuilt());
  EXPECT_TRUE(j->broken()) << "and it is not built again against a freed body";
  EXPECT_EQ(world().bullet().world().getNumConstraints(), 0);
  scene->destroy(&bottom->object());
  steps(2);
  EXPECT_EQ(scene->system<eng::JointSystem>().jointCount(), 0u);
}

TEST_F(JointTest, CentreOfMassMovesEveryStepKeepAWrittenInertiaAndThePose) {
  // The bike moves its centre of mass several times a step; with a written inertia the tensor stays.
  Object* plank = box("Plank", {0, 3, 0}, {2, 0.2f, 0.5f});
  auto* rb = plank->add<eng::Rigidbody>();
  rb->setMass(10);
  rb->setUseGravity(false);
  scene->finishBuild();
  steps(1);
  const Vec3 inertia = rb->inertiaTensor();
  rb->setInertiaTensor(inertia);
  rb->setAngularVelocity({0, 1, 0});
  for (int i = 0; i < 50; ++i) {
    for (float z : {0.3f, -0.2f, 0.1f * float(i % 3)}) rb->setCenterOfMass({0, -0.5f, z});
    steps(1);
  }
  EXPECT_EQ(rb->inertiaTensor(), inertia);
  EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - plank->transform().transformPoint(rb->centerOfMass())), 0, 1e-4f);
  EXPECT_NEAR(plank->transform().position().y, 3, 0.01f) << "shifting the centre does not push the body about";
}
