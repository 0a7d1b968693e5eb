// Main-menu controller on a small menu of its own: unlocking against lists of any length, the counter log
// lines, the sound toggle and the loading bar's hand-over to "GamePlay".
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progress/MenuReturn.h"
#include "progress/LGENQ.h"

namespace {
// Builds a small main menu by hand and checks what its controller does with stored counters, the
// sound setting and the loading bar. A test writes the store first and then calls open, which
// creates the scene, fills the controller's lists and runs one step. After that it reads the
// buttons, locks, log and volume. Buttons and locks are counted separately, so a mode can be given
// lists of unequal length.
struct MenuSizes {
  int buttons = 4;
  int locks = 4;
};

struct MenuTest : ::testing::Test {
  eng::Engine engine;
  LGENQ* menu = nullptr;

  void SetUp() override {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    // The flag is static, so a value left by an earlier test would otherwise reach this one.
    MenuReturn::isnextClick = false;
    engine.scenes().add("GamePlay", [](eng::Scene&) {});
  }
  // Can be called repeatedly within a test. Each call loads a new menu scene and points menu at
  // its controller, so pointers taken from the previous menu must not be kept. The second and
  // third modes share the sizes in others.
  void open(MenuSizes ramps = {}, MenuSizes others = {}) {
    eng::Scene& s = engine.loadEmptyScene("MainMenu_Rk");
    menu = s.createObject("LGENQ")->add<LGENQ>();
    auto list = [&](MenuSizes n, std::vector<eng::Button*>& buttons, std::vector<eng::Object*>& locks) {
      for (int i = 0; i < n.buttons; ++i) {
        auto* b = s.createObject("b")->add<eng::Button>();
        // Buttons start out locked, so unlocked() counts just those the controller has opened.
        b->interactable = false;
        buttons.push_back(b);
      }
      for (int i = 0; i < n.locks; ++i) locks.push_back(s.createObject("lock"));
    };
    list(ramps, menu->LevelNum, menu->Rampslevelsimg);
    list(others, menu->levelnum2, menu->stuntsimg);
    list(others, menu->levelnum3, menu->DeathImg);
    menu->Cashin = s.createObject("Cashin")->add<eng::Text>();
    menu->loadingbar = s.createObject("loadingbar")->add<eng::Slider>();
    menu->loadingbar->setRange(0, 20);
    // The loop goes over the addresses of the controller's fields, so each field receives a panel
    // of its own.
    for (eng::Object** panel : {&menu->MainPanel, &menu->LoadingPanel, &menu->soundonbtnb, &menu->soundoffbtn}) {
      *panel = s.createObject("panel");
    }
    s.finishBuild();
    // One step lets the controller do its start-up work before the test looks at it.
    engine.step(0.02f);
  }
  static int unlocked(const std::vector<eng::Button*>& buttons) {
    int n = 0;
    for (auto* b : buttons) n += b->interactable;
    return n;
  }
  static int hidden(const std::vector<eng::Object*>& locks) {
    int n = 0;
    for (auto* o : locks) n += !o->activeSelf();
    return n;
  }
};
}  // namespace

TEST_F(MenuTest, CounterUnlocksUpToItselfAndNeverPastEitherList) {
  struct Case {
    int compare;
    MenuSizes ramps;
    int buttonsUnlocked;
    int locksHidden;
  };
  const Case cases[] = {
      {0, {4, 4}, 1, 1},   // nothing stored: level 0 only
      {2, {4, 4}, 3, 3},   // levels 0 to 2
      {4, {4, 4}, 4, 4},   // a counter at the level count, after the mode's last level
      {40, {4, 4}, 4, 4},  //
      {-1, {4, 4}, 0, 0},  // a negative counter unlocks nothing
      {3, {4, 2}, 2, 2},   // the shorter list ends the loop
  };
  for (const Case& c : cases) {
    engine.store().setInt("compare", c.compare);
    // 99 is far past the third list's four entries. That list has to open completely in each case,
    // which shows that the first loop stopping early does not cut off the rest.
    engine.store().setInt("compare3", 99);
    open(c.ramps);
    // A counter opens the levels from 0 up to and including itself: 2 opens three. With four
    // buttons, two locks and a counter of 3, the locks run out first and two of each are changed.
    EXPECT_EQ(unlocked(menu->LevelNum), c.buttonsUnlocked) << "compare " << c.compare;
    EXPECT_EQ(hidden(menu->Rampslevelsimg), c.locksHidden) << "compare " << c.compare;
    // The later lists are still processed.
    EXPECT_EQ(unlocked(menu->levelnum3), 4) << "compare " << c.compare;
  }
}

TEST_F(MenuTest, FirstStartSetsUpTheStoreAndLogsTwoCounters) {
  engine.store().setInt("compare", 5);
  engine.store().setInt("compare2", 3);
  engine.store().setInt("compare3", 2);
  // The log is shared between tests, so the search covers only lines written after this point.
  std::size_t mark = eng::Log::instance().history().size();
  open({18, 18}, {13, 13});
  EXPECT_EQ(menu->Cashin->text, "500");
  EXPECT_FLOAT_EQ(engine.listenerVolume(), 1.0f);
  // Counter 5 opens levels 0 to 5, six in all. The two checks below pin the edge at index 5 and 6.
  EXPECT_EQ(unlocked(menu->LevelNum), 6);
  EXPECT_TRUE(menu->LevelNum[5]->interactable);
  EXPECT_FALSE(menu->LevelNum[6]->interactable);
  EXPECT_TRUE(eng::Log::instance().findSince(mark, "5unlock value"));
  EXPECT_TRUE(eng::Log::instance().findSince(mark, "3unlock value"));
  EXPECT_FALSE(eng::Log::instance().findSince(mark, "2unlock value")) << "the Death counter is not logged";
}

TEST_F(MenuTest, SoundToggleTreatsAnyNonZeroValueAsOn) {
  struct Case {
    float stored;
    float after;
    bool offButtonShown;
  };
  for (const Case& c : {Case{0.0f, 1.0f, true}, Case{0.5f, 0.0f, false}, Case{1.0f, 0.0f, false}}) {
    // First marks the store as already set up. Without it the start would put in its own values,
    // and the sound stored below would not survive.
    engine.store().setInt("First", 1);
    engine.store().setFloat("sound", c.stored);
    open();
    EXPECT_FLOAT_EQ(engine.listenerVolume(), c.stored);
    // The toggle knows two results: 0 becomes 1, and both 0.5 and 1 become 0. A half volume is
    // therefore not restored by pressing twice.
    menu->soundfun();
    EXPECT_FLOAT_EQ(engine.store().getFloat("sound"), c.after);
    EXPECT_FLOAT_EQ(engine.listenerVolume(), c.after);
    EXPECT_EQ(menu->soundoffbtn->activeSelf(), c.offButtonShown);
    EXPECT_EQ(menu->soundonbtnb->activeSelf(), !c.offButtonShown);
  }
}

TEST_F(MenuTest, LoadingBarFillsInFiveSecondsOfGameTimeThenLoadsGamePlay) {
  open();
  menu->LevelSelection(3);
  EXPECT_EQ(engine.store().getInt("level_number"), 3);
  for (int i = 0; i < 245; ++i) engine.step(0.02f);  // 4.9 s
  EXPECT_EQ(engine.currentScene()->name(), "MainMenu_Rk");
  // The bar runs from 0 to 20 in five seconds, 4 per second, so 4.9 s gives 19.6.
  EXPECT_NEAR(menu->loadingbar->value(), 19.6f, 0.01f);
  // Eight more steps bring the time to 5.06 s, which leaves a little room past the five seconds
  // for rounding and the scene change.
  for (int i = 0; i < 8; ++i) engine.step(0.02f);
  EXPECT_EQ(engine.currentScene()->name(), "GamePlay");
  EXPECT_EQ(LGENQ::inst, nullptr) << "the menu's controller went with its scene";
}
