// Trigger volumes: entered and left exactly once, precise overlap rather than bounding boxes, exits on
// deactivation and destruction, events on both sides and on the object carrying the rigid body.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {
struct TriggerTest : PhysicsFixture {
  Object* zone(const std::string& name, const Vec3& position, const Vec3& size) {
    Object* o = box(name, position, size);
    o->get<eng::BoxCollider>()->setIsTrigger(true);
    return o;
  }
};

// Records the ball's x at each event, to check where enter and exit happened.
struct PositionProbe : eng::Behaviour {
  std::string_view typeName() const override { return "PositionProbe"; }
  void onTriggerEnter(eng::Collider& other) override { enters.push_back(other.object().transform().position().x); }
  void onTriggerExit(eng::Collider& other) override { exits.push_back(other.object().transform().position().x); }
  std::vector<float> enters, exits;
};
}  // namespace

TEST_F(TriggerTest, BallRollingThroughEntersAndLeavesExactlyOnce) {
  ground();
  Object* z = zone("Zone", {0, 1, 0}, {2, 2, 2});  // x from -1 to 1
  recordTriggers(z);
  auto* probe = z->add<PositionProbe>();
  auto* ball = this->ball("Ball", {-4, 0.25f, 0});
  recordTriggers(&ball->object());
  scene->finishBuild();
  steps(1);
  ball->setVelocity({2, 0, 0});
  seconds(5);
  EXPECT_EQ(events, (std::vector<std::string>{"Zone enter Ball", "Ball enter Zone", "Zone exit Ball", "Ball exit Zone"}));
  ASSERT_EQ(probe->enters.size(), 1u);
  ASSERT_EQ(probe->exits.size(), 1u);
  // True overlap begins at x = -1.25 and ends at x = 1.25; a step moves the ball by about 0.04.
  EXPECT_NEAR(probe->enters[0], -1.25f, 0.05f);
  EXPECT_NEAR(probe->exits[0], 1.25f, 0.05f);
}

TEST_F(TriggerTest, BoundingBoxOverlapAloneIsNoEntry) {
  // A sphere passing a box trigger's corner: their bounding boxes overlap, the shapes never touch.
  Object* z = zone("Zone", {0, 0, 0}, {2, 2, 2});
  recordTriggers(z);
  auto* ball = this->ball("Ball", {1.45f, 1.45f, -5}, 0.5f);
  ball->setUseGravity(false);
  scene->finishBuild();
  ball->setVelocity({0, 0, 2});
  seconds(5);
  EXPECT_TRUE(events.empty());
}

TEST_F(TriggerTest, DestroyedOrDeactivatedInsideReportsLeft) {
  ground();
  Object* z = zone("Zone", {0, 1, 0}, {2, 2, 2});
  recordTriggers(z);
  auto* first = ball("First", {0, 0.25f, 0});
  auto* second = ball("Second", {0.6f, 0.25f, 0});
  recordTriggers(&second->object());
  scene->finishBuild();
  steps(2);
  EXPECT_EQ(count("Zone enter First"), 1);
  EXPECT_EQ(count("Zone enter Second"), 1);
  events.clear();
  scene->destroy(&first->object());
  steps(1);
  EXPECT_EQ(events, (std::vector<std::string>{"Zone exit First"})) << "left once, when destroyed inside";
  events.clear();
  second->object().setActive(false);
  steps(3);
  EXPECT_EQ(events, (std::vector<std::string>{"Zone exit Second"}));
  events.clear();
  second->object().setActive(true);
  steps(2);
  EXPECT_EQ(events, (std::vector<std::string>{"Zone enter Second", "Second enter Zone"})) << "back in, a new entry";
  events.clear();
  z->setActive(false);
  steps(2);
  EXPECT_EQ(events, (std::vector<std::string>{"Second exit Zone"})) << "the trigger going away ends its pairs too";
}

TEST_F(TriggerTest, ColliderOnAChildReportsToTheBodysObjectToo) {
  Object* z = zone("Zone", {0, 1, 0}, {2, 2, 2});
  auto* zoneProbe = recordTriggers(z);
  Object* car = scene->createObject("Car");
  car->setTag("Player");
  car->transform().setPosition({-5, 1, 0});
  auto* body = car->add<eng::Rigidbody>();
  body->setUseGravity(false);
  recordTriggers(car);
  Object* shell = box("Shell", {0, 0, 0}, {1, 1, 1});
  shell->setParent(car, false);
  recordTriggers(shell);
  scene->finishBuild();
  steps(1);
  body->setVelocity({3, 0, 0});
  seconds(1.5f);
  EXPECT_EQ(count("Zone enter Shell"), 1);
  EXPECT_EQ(count("Shell enter Zone"), 1);
  EXPECT_EQ(count("Car enter Zone"), 1) << "the object with the rigid body hears it as well";
  (void)zoneProbe;
  eng::Collider* shellCollider = shell->get<eng::Collider>();
  EXPECT_EQ(shellCollider->attachedRigidbody(), body);
  EXPECT_TRUE(shellCollider->attachedRigidbody()->object().compareTag("Player"));
}

TEST_F(TriggerTest, KinematicBodyMeetsStaticTriggerButStaticCollidersDoNot) {
  Object* z = zone("Zone", {0, 0, 0}, {2, 2, 2});
  recordTriggers(z);
  box("Wall", {0, 0, 0}, {0.5f, 0.5f, 0.5f});  // static, inside the trigger: no event
  Object* mover = box("Mover", {-4, 0, 0}, {1, 1, 1});
  auto* rb = mover->add<eng::Rigidbody>();
  rb->setIsKinematic(true);
  scene->finishBuild();
  for (int i = 0; i < 100; ++i) {
    mover->transform().setPosition({-4 + 0.1f * float(i), 0, 0});
    steps(1);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"Zone enter Mover", "Zone exit Mover"}));
}

TEST_F(TriggerTest, TriggersDoNotPushAndEventsArriveInAFixedOrder) {
  ground();
  Object* a = zone("A", {0, 1, 0}, {2, 2, 2});
  Object* b = zone("B", {0, 1, 0}, {2, 2, 2});
  recordTriggers(b);
  recordTriggers(a);
  auto* x = ball("X", {0, 0.25f, 0});
  auto* y = ball("Y", {0.6f, 0.25f, 0});
  recordTriggers(&x->object());
  scene->finishBuild();
  steps(1);
  // Trigger by trigger in creation order, then other collider by creation order; each pair both ways.
  EXPECT_EQ(events, (std::vector<std::string>{"A enter X", "X enter A", "A enter Y", "B enter X", "X enter B", "B enter Y"}));
  seconds(1);
  EXPECT_NEAR(x->object().transform().position().y, 0.25f, 0.01f) << "a trigger is not solid";
  EXPECT_NEAR(y->object().transform().position().x, 0.6f, 0.01f);
}

// Static triggers and still kinematic bodies sleep, so Bullet leaves their bounds alone; a body that
// falls asleep inside a trigger, or a still kinematic one, is still inside, and one moving out again
// leaves it.
TEST_F(TriggerTest, SleepingThingsInsideAStaticTriggerStayInsideUntilTheyLeave) {
  ground();
  Object* z = zone("Zone", {0, 1, 0}, {4, 2, 4});
  recordTriggers(z);
  auto* ball = this->ball("Ball", {0, 0.25f, 0});
  Object* post = box("Post", {1.2f, 0.5f, 1.2f}, {0.4f, 1, 0.4f});
  auto* kinematic = post->add<eng::Rigidbody>();
  kinematic->setIsKinematic(true);
  scene->finishBuild();
  seconds(4);
  EXPECT_TRUE(ball->isSleeping());
  EXPECT_TRUE(kinematic->isSleeping());
  EXPECT_EQ(events, (std::vector<std::string>{"Zone enter Ball", "Zone enter Post"}));
  events.clear();
  for (int i = 1; i <= 100; ++i) {
    kinematic->movePosition({1.2f + 0.1f * float(i), 0.5f, 1.2f});
    steps(1);
  }
  EXPECT_FALSE(kinematic->isSleeping()) << "a moving kinematic body is awake";
  EXPECT_EQ(events, (std::vector<std::string>{"Zone exit Post"}));
}
