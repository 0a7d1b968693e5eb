// Lifecycle order of behaviours: creation, activation, enabling, frames and destruction.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/core/RecordingBehaviour.h"

using eng::Engine;
using eng::Object;
using eng::Scene;
using Calls = std::vector<std::string>;

namespace {
// Drives an engine and an empty scene frame by frame and compares the order of behaviour calls
// with an expected list. Recorders made through make() write to one shared journal, so calls from
// several objects fall into a single sequence. take() returns what has gathered and leaves the
// journal empty, so each check covers only the calls since the last one. Objects are set up first,
// then finishBuild() wakes them, and step() runs whole frames. The scene loading tests at the end
// use engines of their own and look at the current scene instead.
struct LifecycleTest : ::testing::Test {
  Journal journal;  // outlives the engine, whose scene still reports to it when torn down
  Engine engine;
  Scene* scene = nullptr;
  void SetUp() override { scene = &engine.loadEmptyScene(); }
  Recorder* make(const char* name, Object* parent = nullptr) {
    Object* o = scene->createObject(name, parent);
    return o->add<Recorder>(journal);
  }
};
}  // namespace

TEST_F(LifecycleTest, SceneBuildWakesInCreationOrderThenStartsBeforeFirstFrame) {
  make("A");
  make("B");
  EXPECT_TRUE(journal.calls.empty()) << "nothing runs while the scene is being built";
  scene->finishBuild();
  EXPECT_EQ(journal.take(), (Calls{"A.awake", "A.onEnable", "B.awake", "B.onEnable"}));
  // 0.02 s is exactly one physics step, so fixedUpdate appears once per object. Each phase
  // finishes for both objects before the next phase begins.
  engine.step(0.02f);
  EXPECT_EQ(journal.take(), (Calls{"A.start", "B.start", "A.fixedUpdate", "B.fixedUpdate", "A.update", "B.update",
                                   "A.lateUpdate", "B.lateUpdate", "A.onGUI", "B.onGUI"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNothingUntilFirstActivated) {
  Recorder* r = make("Sleeper");
  // Switched off before finishBuild(), so the Recorder has not woken yet and its awake is held
  // back until the object is activated.
  r->object().setActive(false);
  scene->finishBuild();
  engine.step(0.02f);
  EXPECT_TRUE(journal.take().empty());
  r->object().setActive(true);
  EXPECT_EQ(journal.take(), (Calls{"Sleeper.awake", "Sleeper.onEnable"}));
  engine.step(0.02f);
  EXPECT_EQ(journal.take().front(), "Sleeper.start");
}

// A component that adds more to its own object as it wakes (a builder making its content on first
// activation) must not upset the activation that woke it, and what it added wakes too.
TEST_F(LifecycleTest, ComponentsAddedByAnAwakeOnActivationWakeAsWell) {
  struct Grower : eng::Behaviour {
    Journal* journal = nullptr;
    std::string_view typeName() const override { return "Grower"; }
    void awake() override {
      for (int i = 0; i < 16; ++i) object().add<Recorder>(*journal);  // enough to move the list
    }
  };
  Object* o = scene->createObject("Grown");
  // Keeps Grower asleep through finishBuild(), so its awake runs inside the setActive(true) below,
  // while the object's components are being woken.
  o->setActive(false);
  // Set before anything can wake, because awake() dereferences this pointer.
  o->add<Grower>()->journal = &journal;
  scene->finishBuild();
  o->setActive(true);
  const Calls calls = journal.take();
  // Totals are compared, not order: a skipped component would give fewer than 16 and one woken
  // twice would give more.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Grown.awake"), 16);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Grown.onEnable"), 16);
}

TEST_F(LifecycleTest, ActivatedMidFrameStartsBeforeItsFirstFrameCall) {
  struct Activator : eng::Behaviour {
    Object* target = nullptr;
    std::string_view typeName() const override { return "Activator"; }
    void update() override { target->setActive(true); }
  };
  Object* activatorObject = scene->createObject("Activator");
  Recorder* late = make("Late");
  late->object().setActive(false);
  activatorObject->add<Activator>()->target = &late->object();
  scene->finishBuild();
  engine.step(0.02f);
  // Late is switched on during the update phase, so it misses this frame's fixedUpdate and update,
  // yet its start still comes before its lateUpdate.
  EXPECT_EQ(journal.take(), (Calls{"Late.awake", "Late.onEnable", "Late.start", "Late.lateUpdate", "Late.onGUI"}));
}

TEST_F(LifecycleTest, ComponentEnabledLaterGetsStartOnceAndStaysQueuedWhileDisabled) {
  Recorder* r = make("R");
  // Disabling the component is not the same as deactivating its object: awake still runs at
  // finishBuild(), and only onEnable and the calls after it are held back.
  r->setEnabled(false);
  scene->finishBuild();
  EXPECT_EQ(journal.take(), (Calls{"R.awake"}));
  engine.step(0.02f);
  EXPECT_TRUE(journal.take().empty());
  r->setEnabled(true);
  // Going off and on again before a frame runs must not queue a second start; the step below has
  // to deliver exactly one.
  r->setEnabled(false);
  r->setEnabled(true);
  engine.step(0.02f);
  auto calls = journal.take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "R.start"), 1);
  EXPECT_EQ(calls[0], "R.onEnable");
}

TEST_F(LifecycleTest, DeactivationRunsChildrenFirstAndActivationParentFirst) {
  Recorder* parent = make("Parent");
  make("Child", &parent->object());
  scene->finishBuild();
  journal.take();
  // Only the parent is switched; the child follows because its parent is inactive. Neither wakes a
  // second time on the way back, so no awake shows up in the second list.
  parent->object().setActive(false);
  EXPECT_EQ(journal.take(), (Calls{"Child.onDisable", "Parent.onDisable"}));
  parent->object().setActive(true);
  EXPECT_EQ(journal.take(), (Calls{"Parent.onEnable", "Child.onEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndStopsCallsAtOnce) {
  Recorder* a = make("A");
  make("B");
  scene->finishBuild();
  engine.step(0.02f);
  journal.take();
  // The object is disabled and hidden from find() at once, but onDestroy waits for the end of the
  // next step, after B's frame calls. The pointer a is not used after that step.
  scene->destroy(&a->object());
  EXPECT_EQ(journal.take(), (Calls{"A.onDisable"}));
  EXPECT_EQ(scene->find("A"), nullptr);
  engine.step(0.02f);
  auto calls = journal.take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "A.update"), 0);
  EXPECT_EQ(calls.back(), "A.onDestroy");
  EXPECT_EQ(scene->objects().size(), 1u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
  Recorder* a = make("A");
  a->recordFrames = false;
  scene->finishBuild();
  scene->destroy(&a->object(), 0.1f);
  // Four steps make 0.08 s, short of the 0.1 s delay; three more make 0.14 s. The fifth lands on
  // the limit itself, where float rounding could go either way, so nothing is checked there.
  for (int i = 0; i < 4; ++i) engine.step(0.02f);
  // findAny() also sees inactive objects, so a null result later means the object is gone, not
  // just switched off.
  EXPECT_NE(scene->findAny("A"), nullptr);
  for (int i = 0; i < 3; ++i) engine.step(0.02f);
  EXPECT_EQ(scene->findAny("A"), nullptr);
}

TEST_F(LifecycleTest, UnloadDisablesThenDestroysEverything) {
  make("A");
  make("B");
  scene->finishBuild();
  journal.take();
  scene->unload();
  // Unloading makes two passes: no onDestroy runs until both objects have had their onDisable.
  EXPECT_EQ(journal.take(), (Calls{"A.onDisable", "B.onDisable", "A.onDestroy", "B.onDestroy"}));
}

TEST_F(LifecycleTest, FindSeesActiveObjectsOnlyAndFindAnySeesAll) {
  Object* a = scene->createObject("Car");
  a->setTag("Player");
  Object* b = scene->createObject("Car");
  scene->finishBuild();
  a->setActive(false);
  EXPECT_EQ(scene->find("Car"), b);
  // Both objects are called "Car"; the inactive one was created first and is the one returned,
  // while find() passes over it.
  EXPECT_EQ(scene->findAny("Car"), a);
  EXPECT_EQ(scene->findWithTag("Player"), nullptr);
  a->setActive(true);
  EXPECT_EQ(scene->findWithTag("Player"), a);
  EXPECT_EQ(b->tag(), "Untagged");
}

TEST_F(LifecycleTest, ComponentsFoundOnObjectChildrenAndParents) {
  Object* root = scene->createObject("Root");
  Object* child = scene->createObject("Child", root);
  Recorder* r = child->add<Recorder>(journal);
  scene->finishBuild();
  EXPECT_EQ(root->getInChildren<Recorder>(), r);
  // The Recorder sits on child itself, so the upward search starts with the object it is called
  // on.
  EXPECT_EQ(child->getInParent<Recorder>(), r);
  EXPECT_EQ(root->get<Recorder>(), nullptr);
  child->setActive(false);
  EXPECT_EQ(root->getInChildren<Recorder>(), nullptr);
  // Passing true lets the search include inactive objects; findChild() below finds the inactive
  // child without being asked to.
  EXPECT_EQ(root->getInChildren<Recorder>(true), r);
  EXPECT_EQ(root->findChild("Child"), child);
}

TEST_F(LifecycleTest, CopyIsNamedCloneAndCopiesTheTree) {
  struct Tuned : eng::Behaviour {
    int value = 0;
    std::string_view typeName() const override { return "Tuned"; }
    std::unique_ptr<eng::Component> clone() const override {
      auto c = std::make_unique<Tuned>();
      // The copy holds only what clone() carries over; without this line its value would be 0, not
      // 7.
      c->value = value;
      return c;
    }
  };
  Object* original = scene->createObject("Ramp");
  original->add<Tuned>()->value = 7;
  scene->createObject("Edge", original);
  scene->finishBuild();
  Object* copy = scene->instantiate(*original, eng::Vec3(5, 0, 0), eng::Quat(1, 0, 0, 0));
  // Only the root of the copied tree gets the suffix; the child below keeps the name "Edge".
  EXPECT_EQ(copy->name(), "Ramp(Clone)");
  ASSERT_NE(copy->get<Tuned>(), nullptr);
  EXPECT_EQ(copy->get<Tuned>()->value, 7);
  ASSERT_EQ(copy->children().size(), 1u);
  EXPECT_EQ(copy->children()[0]->name(), "Edge");
  EXPECT_FLOAT_EQ(copy->transform().position().x, 5);
}

TEST_F(LifecycleTest, OperationsAreCallableByName) {
  struct Panel : eng::Behaviour {
    // level starts at -1, so reading 4 afterwards shows that the argument reached Pick.
    int opened = 0, level = -1;
    std::string_view typeName() const override { return "Panel"; }
    void Open() { ++opened; }
    void Pick(int n) { level = n; }
    void bind(eng::Bindings& b) override { b.op("Open", &Panel::Open).op("Pick", &Panel::Pick); }
  };
  Panel* p = scene->createObject("P")->add<Panel>();
  scene->finishBuild();
  EXPECT_TRUE(p->invokeOperation("Open"));
  EXPECT_TRUE(p->invokeOperation("Pick", 4));
  EXPECT_FALSE(p->invokeOperation("Missing"));
  EXPECT_EQ(p->opened, 1);
  EXPECT_EQ(p->level, 4);
  EXPECT_EQ(scene->findBehaviourByType("Panel"), p);
}

TEST(SceneLoading, UnknownSceneIsLoggedAndCurrentSceneKept) {
  Engine engine;
  engine.scenes().add("First", [](Scene& s) { s.createObject("Marker"); });
  ASSERT_TRUE(engine.loadSceneNow("First"));
  EXPECT_FALSE(engine.loadScene("Nowhere"));
  // One scene is registered, so 0 is the only valid index and 7 is refused.
  EXPECT_FALSE(engine.loadScene(7));
  // A load takes effect at the end of a frame, so a step is needed to show that the refused ones
  // left nothing waiting.
  engine.step(0.02f);
  EXPECT_EQ(engine.currentScene()->name(), "First");
  EXPECT_NE(engine.currentScene()->find("Marker"), nullptr);
}

TEST(SceneLoading, LoadReplacesSceneAtEndOfFrameByNameOrIndex) {
  Engine engine;
  engine.scenes().add("A", [](Scene& s) { s.createObject("InA"); });
  engine.scenes().add("B", [](Scene& s) { s.createObject("InB"); });
  engine.loadSceneNow(0);
  engine.loadScene("B");
  EXPECT_EQ(engine.currentScene()->name(), "A") << "a load waits for the end of the frame";
  engine.step(0.02f);
  EXPECT_EQ(engine.currentScene()->name(), "B");
  // Indexes follow the order of registration: A is 0 and B is 1.
  EXPECT_EQ(engine.currentScene()->buildIndex(), 1);
  engine.loadScene(0);
  engine.step(0.02f);
  EXPECT_NE(engine.currentScene()->find("InA"), nullptr);
}
