// The physics layer's script commands: `place` sets a body down at rest, `expect near` checks where it is.
#include <gtest/gtest.h>

#include "engine/core/ScriptRunner.h"
#include "engine/physics/PhysicsScriptCommands.h"
#include "tests/engine/physics/PhysicsTestKit.h"

namespace {
// Runs short script texts against a small scene and checks both the exit status and the bodies
// they moved. The fixture's engine uses a fixed frame time of one physics step, so a script's
// "frames 30" simulates 0.6 s. SetUp() registers and loads the scene, whose builder fills the two
// body pointers, and run() then executes a text with a new runner on that same engine. World state
// therefore carries over from one run() to the next within a test.
eng::EngineSettings fixedFrames() {
  eng::EngineSettings s;
  s.fixedFrameTime = physics_test::kDt;
  return s;
}

struct PlaceCommand : ::testing::Test {
  eng::Engine engine{fixedFrames()};
  eng::Rigidbody* body = nullptr;
  eng::Rigidbody* childBody = nullptr;
  std::string lastError;

  void SetUp() override {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    engine.scenes().add("Yard", [this](eng::Scene& s) {
      eng::Object* ball = s.createObject("Ball");
      ball->add<eng::SphereCollider>()->setRadius(0.5f);
      body = ball->add<eng::Rigidbody>();
      // Interpolation makes the transform differ from the physics pose while moving, so `place`
      // has to get both right.
      body->setInterpolate(true);
      // A body one level down, as the bike's lies under its entry object.
      eng::Object* entry = s.createObject("Entry");
      eng::Object* inner = s.createObject("Inner", entry);
      inner->transform().setLocalPosition({0, 1, 0});
      inner->add<eng::BoxCollider>();
      childBody = inner->add<eng::Rigidbody>();
    });
    engine.loadSceneNow("Yard");
  }
  int run(const std::string& text) {
    eng::ScriptRunner runner(engine);
    eng::addPhysicsScriptCommands(runner);
    std::string error;
    if (!runner.loadText(text, error)) {
      lastError = error;
      // A text that does not load gives 2, which keeps it apart from a command failing while it
      // runs. Returning here also comes before the capture starts, so no capture is left open.
      return 2;
    }
    testing::internal::CaptureStderr();
    const int status = runner.run();
    lastError = testing::internal::GetCapturedStderr();
    return status;
  }
};
}  // namespace

TEST_F(PlaceCommand, PutsAFallingBodyAtRestWithTheHeadingAsked) {
  ASSERT_EQ(run("frames 30"), 0);
  body->setAngularVelocity({3, 1, 0});
  ASSERT_GT(glm::length(body->velocity()), 4.0f);
  ASSERT_EQ(run("place Ball 10 50 -20 90\nexpect near Ball 10 50 -20 0.001"), 0) << lastError;
  EXPECT_NEAR(glm::length(body->velocity()), 0, 1e-5);
  EXPECT_NEAR(glm::length(body->angularVelocity()), 0, 1e-5);
  EXPECT_NEAR(body->object().transform().eulerAngles().y, 90, 1e-3);
  // One step later it has only just begun to fall from the new place.
  ASSERT_EQ(run("frames 1\nexpect near Ball 10 50 -20 0.01"), 0) << lastError;
}

TEST_F(PlaceCommand, WithoutAHeadingTheBodyStandsUprightFacingZero) {
  body->object().transform().setEulerAngles({30, 70, 10});
  ASSERT_EQ(run("place Ball 0 5 0"), 0) << lastError;
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_GT(std::abs(glm::dot(body->object().transform().rotation(), eng::Quat(1, 0, 0, 0))), 0.99999f);
}

TEST_F(PlaceCommand, AnObjectWithoutABodyPlacesTheFirstBodyBelowIt) {
  // Inner starts 1 above Entry, so finding Inner itself at height 10 shows that the body was
  // placed, not its parent.
  ASSERT_EQ(run("frames 20\nplace Entry 100 10 0 0\nexpect near Inner 100 10 0 0.001"), 0) << lastError;
  EXPECT_NEAR(glm::length(childBody->velocity()), 0, 1e-5);
  EXPECT_NEAR(childBody->position().x, 100, 1e-3) << "the physics pose moved with it";
}

TEST_F(PlaceCommand, ExpectNearReportsWhereTheObjectIs) {
  ASSERT_EQ(run("place Ball 1 2 3\nexpect near Ball 1 2 4.5 1"), 1);
  EXPECT_NE(lastError.find("found it at (1.000, 2.000, 3.000), 1.500 away"), std::string::npos) << lastError;
}

TEST_F(PlaceCommand, BadArgumentsAreClearErrors) {
  struct Case {
    const char* line;
    const char* error;
  };
  // The first entry names Case because the list's element type is deduced from it; bare braces
  // give nothing to deduce.
  for (const Case c : {Case{"place Ball 1 2", "usage: place NAME X Y Z [YAW]"}, {"place Ball 1 two 3", "not a number: two"},
                       {"place Nobody 1 2 3", "no object named Nobody"}, {"expect near Ball 1 2 3", "usage: expect near"},
                       {"expect near Ball 1 2 3 -1", "RADIUS must not be negative"}, {"place Ball 1 2 nan", "not a number: nan"}}) {
    EXPECT_EQ(run(c.line), 1) << c.line;
    EXPECT_NE(lastError.find(c.error), std::string::npos) << c.line << ": " << lastError;
  }
}
