// A gameplay controller on plain objects: 27 vehicles, the showroom's texts and notices, the run panels.
#pragma once

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "gameplay/CountDown.h"
#include "gameplay/MAPlayUI.h"

// Wires a controller and its countdown to bare scene objects, then drives them in fixed 0.02 s
// steps. The pointers c and countDown stay null until open() runs, so a test calls it before
// touching either, then advances time with frames().
struct GameplayFixture : ::testing::Test {
  eng::Engine engine;
  MAPlayUI* c = nullptr;
  CountDown* countDown = nullptr;

  void SetUp() override {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    // These flags are static and outlive a test, so each test starts by clearing what the last one
    // left.
    MAPlayUI::isnextClick = false;
    MenuReturn::toCustomList = false;
    MAPlayUI::tfunction = false;
    engine.scenes().add("GamePlay", [](eng::Scene&) {});
    engine.scenes().add("MainMenu_Rk", [](eng::Scene&) {});
  }

  eng::Object* make(eng::Scene& s, const char* name, bool active) {
    eng::Object* o = s.createObject(name);
    o->setActive(active);
    return o;
  }

  /// Builds the controller and runs its start.
  void open() {
    eng::Scene& s = engine.loadEmptyScene("GamePlay");
    eng::Object* own = s.createObject("MAPlayUI");
    c = own->add<MAPlayUI>();
    countDown = own->add<CountDown>();
    // Kept disabled so that the step at the end of open() leaves timeLeft at 3.
    countDown->setEnabled(false);
    countDown->timeLeft = 3;
    countDown->StartingPanel = make(s, "StartingPanel", false);
    countDown->text = make(s, "text", true)->add<eng::Text>();
    for (int k = 0; k < 27; ++k) c->CarModle.push_back(make(s, "CarModle", false));
    c->CarSelectionPanel = make(s, "CarSelectionPanel", true);
    c->carscam = make(s, "carscam", true);
    c->Selectbtn = make(s, "Selectbtn", true);
    // The list holds the fields' addresses, so each field receives its own inactive object.
    for (eng::Object** hidden : {&c->RcPanel, &c->bikepanel, &c->PausePanel, &c->FailPanel, &c->drivecam, &c->buybtn,
                                 &c->LockImage, &c->PurchasedText, &c->LowCashText})
      *hidden = make(s, "hidden", false);
    c->cash = make(s, "cash", true)->add<eng::Text>();
    c->CashRequired = make(s, "CashRequired", true)->add<eng::Text>();
    c->uianim = make(s, "uianim", true)->add<eng::Animator>();
    // Every reference above must be set before this step, which runs the controller's start.
    s.finishBuild();
    engine.step(0.02f);
  }

  // 50 frames make one second, or 0.3 s of game time at a time scale of 0.3.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(0.02f);
  }
  int shownVehicles() const {
    int n = 0;
    for (auto* v : c->CarModle) n += v->activeSelf();
    return n;
  }
};
