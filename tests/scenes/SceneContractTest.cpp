// The scenes' contract with scripts and later code: build order, object names, and buttons that reach
// operations that exist.
#include <set>

#include "engine/core/Behaviour.h"
#include "engine/anim/Animator.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Button.h"
#include "tests/scenes/SceneFixture.h"

using SceneContract = SceneFixture;

// Other tests load scenes by number and expect a given scene to follow, so a scene inserted among
// the first five changes what those numbers mean. The editor is looked up at size() - 1 rather
// than at a fixed index, which leaves room for more scenes between EngineDemo and it.
TEST_F(SceneContract, BuildOrderPutsTheConsentSceneFirstAndTheEditorAfterTheOthers) {
  auto& list = engine.scenes();
  EXPECT_EQ(*list.nameOf(0), "Consent");
  EXPECT_EQ(*list.nameOf(1), "MainMenu_Rk");
  EXPECT_EQ(*list.nameOf(2), "GamePlay");
  EXPECT_EQ(*list.nameOf(3), "TestTrack");
  EXPECT_EQ(*list.nameOf(4), "EngineDemo");
  EXPECT_EQ(*list.nameOf(int(list.size()) - 1), "Editor");
}

TEST_F(SceneContract, FirstSceneHandsOverToBuildIndexOneSixSecondsAfterConsent) {
  // Consent goes into the store before the scene loads, so the scene finds it there from its first
  // frame.
  engine.store().setInt("ConsentAd", 1);
  engine.loadSceneNow(0);
  // 295 steps of 0.02 s make 5.9 s, just short of the hand-over. The ten steps after them bring
  // the total to 6.1 s. The tenth of a second on each side keeps float rounding in the summed time
  // from deciding the result.
  for (int i = 0; i < 295; ++i) engine.step(0.02f);
  EXPECT_EQ(engine.currentScene()->name(), "Consent");
  for (int i = 0; i < 10; ++i) engine.step(0.02f);
  EXPECT_EQ(engine.currentScene()->name(), "MainMenu_Rk");
}

TEST_F(SceneContract, FirstSceneWaitsForConsentOnAFreshStore) {
  engine.loadSceneNow(0);
  // 600 steps are 12 s, twice the delay that applies once consent is stored, so a timer that
  // ignored consent would have fired by now.
  for (int i = 0; i < 600; ++i) engine.step(0.02f);
  EXPECT_EQ(engine.currentScene()->name(), "Consent");
}

// A button names its target type and operation as strings, so renaming either one still compiles
// and would only show when the button is pressed. Each action is therefore resolved against the
// behaviours of the loaded scene.
TEST_F(SceneContract, EveryButtonCallsAnOperationItsTargetHas) {
  for (const char* name : {"MainMenu_Rk", "GamePlay"}) {
    eng::Scene& s = open(name);
    int buttons = 0;
    for (auto& o : s.objects()) {
      auto* b = o->get<eng::Button>();
      if (!b) continue;
      ++buttons;
      ASSERT_FALSE(b->actions().empty()) << o->name() << " does nothing";
      for (const eng::ButtonAction& a : b->actions()) {
        eng::Behaviour* target = s.findBehaviourByType(a.typeName);
        ASSERT_NE(target, nullptr) << o->name();
        EXPECT_TRUE(target->hasOperation(a.operation)) << o->name() << " calls " << a.operation;
      }
    }
    // Without this floor a scene that lost its buttons would pass, because the loop above would
    // have nothing to check.
    EXPECT_GT(buttons, 10) << name;
  }
}

TEST_F(SceneContract, LevelButtonsPassTheirIndexAndStartLockedUnderTheirLockImage) {
  struct List {
    const char* buttons;
    const char* locks;
    int count;
  };
  open("MainMenu_Rk");
  for (const List& l : {List{"LevelNum", "Rampslevelsimg", 18}, List{"levelnum2", "stuntsimg", 13}, List{"levelnum3", "DeathImg", 4}}) {
    for (int i = 0; i < l.count; ++i) {
      const std::string index = "[" + std::to_string(i) + "]";
      eng::Object* o = named(l.buttons + index);
      ASSERT_NE(o, nullptr) << l.buttons << index;
      // at(0) throws when a button has no action, so the test fails there instead of reading past
      // the end.
      const auto& action = o->get<eng::Button>()->actions().at(0);
      EXPECT_EQ(action.operation, "LevelSelection");
      EXPECT_EQ(action.argument, i);
      eng::Object* lock = named(l.locks + index);
      ASSERT_NE(lock, nullptr) << l.locks << index;
      // As a child of its button, the lock image moves and hides together with it.
      EXPECT_EQ(lock->parent(), o);
    }
    // The name one past the end, such as "LevelNum[18]", must not exist. A level button added
    // without raising the count here is caught this way.
    EXPECT_EQ(named(l.buttons + ("[" + std::to_string(l.count) + "]")), nullptr);
  }
}

TEST_F(SceneContract, GamePlayHoldsEveryLevelAndVehicleUnderItsListName) {
  open("GamePlay");
  const MAPlayUI* c = MAPlayUI::inst;
  ASSERT_NE(c, nullptr);
  struct List {
    const char* name;
    const std::vector<eng::Object*>& objects;
    std::size_t count;
  };
  for (const List& l : {List{"levels", c->levels, 18}, List{"levels2", c->levels2, 13}, List{"levels3", c->levels3, 4},
                        List{"CarModle", c->CarModle, 27}}) {
    // The size check has to be fatal: the loop below runs to l.count and would index past the end
    // of a shorter list.
    ASSERT_EQ(l.objects.size(), l.count) << l.name;
    for (std::size_t i = 0; i < l.count; ++i)
      EXPECT_EQ(l.objects[i]->name(), std::string(l.name) + "[" + std::to_string(i) + "]");
  }
  for (eng::Object* v : c->CarModle) EXPECT_TRUE(v->compareTag("Player")) << v->name();

  eng::Object* bike = named("rigid_bike");
  ASSERT_NE(bike, nullptr);
  ASSERT_NE(bike->parent(), nullptr);
  // rfind with position 0 matches only at the start of the name, so this asks for a "CarModle["
  // prefix and leaves the bike's slot number open.
  EXPECT_EQ(bike->parent()->name().rfind("CarModle[", 0), 0u);

  // Each entry pairs a field's name with the object it points to, so two fields wired the wrong
  // way round show up as a name mismatch. The last three hold components, so their owning object
  // is compared, and the null guards let a missing one fail the assertion below by name instead of
  // crashing.
  const std::pair<const char*, eng::Object*> fields[] = {
      {"RcPanel", c->RcPanel},       {"bikepanel", c->bikepanel},         {"PausePanel", c->PausePanel},
      {"CarSelectionPanel", c->CarSelectionPanel}, {"drivecam", c->drivecam}, {"carscam", c->carscam},
      {"buybtn", c->buybtn},         {"Selectbtn", c->Selectbtn},         {"PurchasedText", c->PurchasedText},
      {"LowCashText", c->LowCashText}, {"LockImage", c->LockImage},       {"addloading", c->addloading},
      {"Endpoint", c->Endpoint},     {"boundery", c->boundery},           {"bbase", c->bbase},
      {"FailPanel", c->FailPanel},   {"ForDeathMode", c->ForDeathMode},   {"ParentImage", c->ParentImage},
      {"cash", c->cash ? &c->cash->object() : nullptr},
      {"CashRequired", c->CashRequired ? &c->CashRequired->object() : nullptr},
      {"uianim", c->uianim ? &c->uianim->object() : nullptr}};
  for (const auto& [field, object] : fields) {
    ASSERT_NE(object, nullptr) << field;
    EXPECT_EQ(object->name(), field);
  }
}

TEST_F(SceneContract, VehiclesAreTwentySevenDifferentModels) {
  open("GamePlay");
  // The set drops equal strings, so it reaches 27 entries only if no two vehicles look the same.
  std::set<std::string> looks;
  for (eng::Object* v : MAPlayUI::inst->CarModle) {
    // A model's look: its parts with their sizes and places.
    std::string look;
    for (eng::Object* part : v->children()) {
      const eng::Object* p = part->children().empty() ? part : part->children().front();
      const eng::Vec3 s = p->transform().localScale(), at = p->transform().localPosition();
      // The weights keep swapped dimensions apart: a scale of (1, 2, 3) sums to 28, while (3, 2,
      // 1) sums to 16. Only the height of the position counts, so moving a part sideways or
      // lengthwise does not change the look.
      look += p->name() + std::to_string(s.x + 3 * s.y + 7 * s.z + at.y);
      // A body built as one mesh differs by its mesh.
      if (const auto* f = p->get<eng::MeshFilter>(); f && f->mesh())
        look += std::to_string(f->mesh()->vertexCount()) + std::to_string(f->mesh()->bounds().extents().y);
    }
    looks.insert(look);
  }
  EXPECT_EQ(looks.size(), 27u);
}
