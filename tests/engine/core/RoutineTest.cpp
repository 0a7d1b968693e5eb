// Routines and delayed calls: waits under time scales, stopping rules, ordering, scene loads.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using eng::Engine;
using eng::Routine;
using eng::Scene;

namespace {
// Checks when routines and delayed calls fire as the engine is stepped by hand in small slices of
// time. Timer holds the bodies under test: its countdowns leave a clock value in firedAt, Tick
// counts and logs, and bind gives them the names used by startRoutine and invoke. The fixture
// builds one scene with one Timer and steps a frame before the test body starts its own waits.
struct Timer : eng::Behaviour {
  // Owned by the test. Tick accepts null, but Tagged uses it unchecked, so set it before a Tagged
  // routine resumes.
  std::vector<std::string>* log = nullptr;
  float wait = 1;
  // Negative means not fired yet; clock readings start from zero, so tests look at the sign.
  double firedAt = -1;
  int calls = 0;
  std::string_view typeName() const override { return "Timer"; }
  Routine Countdown() {
    co_await eng::WaitSeconds(wait);
    firedAt = engine().time().time();
  }
  Routine RealCountdown() {
    co_await eng::WaitRealSeconds(wait);
    firedAt = engine().time().realtimeSinceStartup();
  }
  // The tag is taken by value because the body resumes after the caller's argument is gone; a
  // reference would dangle across the co_await.
  Routine Tagged(std::string tag) {
    co_await eng::NextFrame();
    log->push_back(tag);
  }
  void Tick() {
    ++calls;
    if (log) log->push_back("tick");
  }
  void bind(eng::Bindings& b) override {
    b.op("Tick", &Timer::Tick).routine("Countdown", &Timer::Countdown).routine("RealCountdown", &Timer::RealCountdown);
  }
};

struct RoutineTest : ::testing::Test {
  Engine engine;
  Scene* scene = nullptr;
  Timer* timer = nullptr;
  // Also called from inside a test loop: each call loads a new scene with a new Timer, while the
  // engine and its clock carry on.
  void SetUp() override {
    scene = &engine.loadEmptyScene();
    timer = scene->createObject("Timer")->add<Timer>();
    scene->finishBuild();
    engine.step(0.02f);
  }
  void run(double seconds, float dt = 0.02f) {
    // Adding 0.5 rounds to the nearest whole frame, so a quotient just under 51 still gives 51
    // frames.
    for (int i = 0; i < int(seconds / dt + 0.5); ++i) engine.step(dt);
  }
};
}  // namespace

TEST_F(RoutineTest, GameTimeWaitFollowsTheTimeScale) {
  struct Case {
    float scale;
    double realSeconds;
    bool fired;
  };
  // At scale 0.3 a frame of 0.02 s adds 0.006 s of game time. 3.2 s is 160 frames or 0.96 s, short
  // of the 1 s wait; 3.36 s is 168 frames or 1.008 s, past it.
  for (Case c : {Case{1.0f, 1.02, true}, Case{1.0f, 0.96, false}, Case{0.3f, 3.2, false}, Case{0.3f, 3.36, true},
                 Case{0.0f, 10.0, false}}) {
    SetUp();
    engine.time().setTimeScale(c.scale);
    timer->startRoutine("Countdown");
    run(c.realSeconds);
    EXPECT_EQ(timer->firedAt >= 0, c.fired) << "scale " << c.scale << " after " << c.realSeconds << " s";
  }
}

TEST_F(RoutineTest, RealTimeWaitIgnoresTheTimeScale) {
  engine.time().setTimeScale(0.001f);
  timer->startRoutine("RealCountdown");
  run(0.98);
  EXPECT_LT(timer->firedAt, 0);
  run(0.06);
  EXPECT_GE(timer->firedAt, 1.0);
}

TEST_F(RoutineTest, WaitUntilAndNextFrame) {
  bool flag = false;
  int stage = 0;
  // The captures live in the lambda object, not in the coroutine, so body has to stay alive until
  // the routine has finished.
  auto body = [&]() -> Routine {
    co_await eng::WaitUntil([&] { return flag; });
    stage = 1;
    co_await eng::NextFrame();
    stage = 2;
  };
  timer->startRoutine(body());
  run(0.2);
  EXPECT_EQ(stage, 0);
  flag = true;
  engine.step(0.02f);
  EXPECT_EQ(stage, 1);
  engine.step(0.02f);
  EXPECT_EQ(stage, 2);
}

TEST_F(RoutineTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
  timer->startRoutine("Countdown");
  EXPECT_EQ(scene->scheduler().routineCount(), 1u);
  timer->object().setActive(false);
  // The count falls within setActive itself; no frame is stepped in between.
  EXPECT_EQ(scene->scheduler().routineCount(), 0u);
  timer->object().setActive(true);
  run(1.2);
  EXPECT_LT(timer->firedAt, 0) << "a stopped routine does not come back with its object";
  EXPECT_FALSE(timer->startRoutine("Nope"));
  timer->startRoutine("Countdown");
  scene->destroy(&timer->object());
  EXPECT_EQ(scene->scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsKeepRunningWhileInactiveAndCanBeCancelled) {
  timer->invoke("Tick", 0.5f);
  timer->invokeRepeating("Tick", 1.0f, 0.5f);
  timer->object().setActive(false);
  run(0.52);
  EXPECT_EQ(timer->calls, 1);
  // The clock goes from 0.52 to 1.52 s, which passes both repeats and adds two calls to the single
  // one at 0.5.
  run(1.0);
  EXPECT_EQ(timer->calls, 3) << "repeats at 1.0 and 1.5";
  EXPECT_TRUE(timer->isInvoking("Tick"));
  timer->cancelInvoke("Tick");
  run(1.0);
  EXPECT_EQ(timer->calls, 3);
  EXPECT_FALSE(timer->isInvoking("Tick"));
}

TEST_F(RoutineTest, ThingsDueInTheSameFrameRunInStartOrder) {
  std::vector<std::string> log;
  timer->log = &log;
  timer->startRoutine(timer->Tagged("first"));
  // A zero delay still waits for the next step; had Tick run at once, it would come before "first"
  // in the log.
  timer->invoke("Tick", 0.0f);
  timer->startRoutine(timer->Tagged("second"));
  engine.step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "tick", "second"}));
}

TEST(RoutineSceneLoad, LoadingASceneDropsRoutinesAndDelayedCalls) {
  Engine engine;
  // Static because a local struct's methods cannot use the automatic variables of the function
  // around it.
  static int fired = 0;
  struct Pending : eng::Behaviour {
    std::string_view typeName() const override { return "Pending"; }
    void Fire() { ++fired; }
    void bind(eng::Bindings& b) override { b.op("Fire", &Pending::Fire); }
    Routine Later() {
      co_await eng::WaitSeconds(0.1f);
      Fire();
    }
    void start() override {
      invoke("Fire", 0.1f);
      startRoutine(Later());
    }
  };
  engine.scenes().add("Busy", [](Scene& s) { s.createObject("P")->add<Pending>(); });
  engine.scenes().add("Quiet", [](Scene& s) { s.createObject("Q"); });
  engine.loadSceneNow("Busy");
  engine.step(0.02f);
  // The delayed call to Fire is pending too, but only routines are counted here.
  EXPECT_EQ(engine.currentScene()->scheduler().routineCount(), 1u);
  engine.loadScene("Quiet");
  // 20 frames make 0.4 s, well past the 0.1 s at which both pending calls would have fired.
  for (int i = 0; i < 20; ++i) engine.step(0.02f);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(engine.currentScene()->scheduler().routineCount(), 0u);
}
