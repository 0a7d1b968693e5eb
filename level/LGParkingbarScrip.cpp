// Finish zone and score screen.
#include "level/LGParkingbarScrip.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "gameplay/MAPlayUI.h"
#include "level/PlayerCollider.h"
#include "packages/cars/CarController.h"
#include "progress/ProgressKeys.h"
#include "progress/StoreArithmetic.h"

namespace {
// Ends a run when a player collider enters the finish: it switches cameras and panels, pays an
// entry reward and starts completed(), which waits, shows the complete panel and advances the
// stored level. A separate score count, begun by Ddelay(), runs in update(): three flags hand over
// from time to stunts to bonus, each phase filling a slider and paying into the stored cash. The
// bonus phase also ends in completed(), which advances the level only while unlockL is set and
// then clears it.
void show(eng::Object* o, bool active) {
  if (o) o->setActive(active);
}

/// The unlock counter of a stored "mode", or nothing for a mode outside 0 to 2.
const std::string_view* unlockCounter(int mode) {
  static constexpr std::string_view keys[] = {ProgressKeys::Compare, ProgressKeys::Compare2, ProgressKeys::Compare3};
  return mode >= 0 && mode < 3 ? &keys[mode] : nullptr;
}
}  // namespace

// The extras replace each other rather than add up: level 8 gets the middle one, level 9 the high
// one, and levels below 5 none.
int LGParkingbarScrip::entryReward(int levelNumber) {
  if (levelNumber >= 5 && levelNumber <= 8) return kEntryReward + kMidLevelExtra;
  if (levelNumber >= 9) return kEntryReward + kHighLevelExtra;
  return kEntryReward;
}

void LGParkingbarScrip::start() {
  eng::Random& random = engine().random();
  Timer = random.range(20, 101);
  stunter = random.range(30, 150);
  bonuser = random.range(10, 50);
}

// A player's own course pays nothing: a short one driven again and again would mint cash.
void LGParkingbarScrip::pay(int amount) {
  if (!MAPlayUI::playingCustomCourse()) StoreArithmetic::addCash(engine().store(), amount);
}

// Looks up the scene's finish zone, so the failure scripts need no pointer to it. A scene without
// one counts as not finished.
bool LGParkingbarScrip::reachedIn(const eng::Scene& scene) {
  const LGParkingbarScrip* finish = scene.findFirst<LGParkingbarScrip>();
  return finish && finish->reached();
}

void LGParkingbarScrip::onTriggerEnter(eng::Collider& other) {
  if (!colliderIsPlayer(other)) return;
  reached_ = true;
  cars::CarController::mydrift = true;
  if (anim) anim->setBool("cal", false);
  show(drivecam, false);
  show(finalCam, true);
  show(shashka, true);
  show(winsound, true);
  show(rcpanel, false);
  // Must be read before completed() raises LevelNumber, so that the reward matches the level just
  // driven.
  pay(entryReward(engine().store().getInt(ProgressKeys::LevelNumber)));
  startRoutine(completed());
}

void LGParkingbarScrip::onTriggerExit(eng::Collider&) {
  if (anim) anim->setBool("Paint", true);
  if (PBar) PBar->setValue(0);
  show(ParkingBar, false);
}

eng::Routine LGParkingbarScrip::completed() {
  co_await eng::WaitSeconds(kCompletedSeconds);
  show(PointsPanel, false);
  show(CompletePanel, true);
  // A player's own course unlocks nothing: its best time is all it keeps.
  if (unlockL && !MAPlayUI::playingCustomCourse()) {
    eng::PreferencesStore& store = engine().store();
    const int next = StoreArithmetic::addToInt(store, ProgressKeys::LevelNumber, 1);
    if (const std::string_view* counter = unlockCounter(store.getInt(ProgressKeys::Mode))) {
      // Replaying an old level must not take back what later levels unlocked.
      if (store.getInt(*counter) < next) store.setInt(*counter, next);
    }
  }
  unlockL = false;
  engine().setListenerVolume(0);
  show(CompletePanel, true);
}

eng::Routine LGParkingbarScrip::Ddelay() {
  co_await eng::WaitSeconds(kDdelaySeconds);
  // No score to count on a player's own course: it pays nothing (the complete panel is up already).
  if (MAPlayUI::playingCustomCourse()) co_return;
  show(PointsPanel, true);
  tslider = true;
}

eng::Routine LGParkingbarScrip::loadinghide() {
  co_await eng::WaitSeconds(kLoadingHideSeconds);
  show(addloading, false);
}

void LGParkingbarScrip::update() {
  // The else chain runs one phase per frame, so a phase that ends here hands over to the next on a
  // later frame.
  if (tslider) advance(Phase::Time, TimeSlider, Timer, kTimeRate, TTimeText);
  else if (sslider) advance(Phase::Stunts, StuntsSlider, stunter, kStuntsRate, SStuntsText);
  else if (bslider) advance(Phase::Bonus, BonusSlider, bonuser, kBonusRate, BBonusText);
}

void LGParkingbarScrip::advance(Phase phase, eng::Slider* slider, int target, float rate, eng::Text* text) {
  // A score screen without its slider cannot count; it ends the phase rather than stall the chain.
  if (!slider || slider->value() >= float(target)) {
    endPhase(phase);
    return;
  }
  slider->setValue(slider->value() + engine().time().deltaTime() * rate);
  dumpingvalue = int(std::trunc(slider->value()));
  if (text) text->text = std::string("+").append(std::to_string(dumpingvalue));
}

void LGParkingbarScrip::endPhase(Phase phase) {
  switch (phase) {
    case Phase::Time:
      tslider = false;
      sslider = true;
      pay(dumpingvalue);
      cashnmber += dumpingvalue;
      break;
    case Phase::Stunts:
      sslider = false;
      bslider = true;
      pay(dumpingvalue);
      cashnmber += dumpingvalue;
      break;
    case Phase::Bonus:
      bslider = false;
      cashnmber += dumpingvalue;
      if (cashEarned) cashEarned->text = std::string(" ").append(std::to_string(cashnmber));
      pay(dumpingvalue);
      startRoutine(completed());
      break;
  }
}

void LGParkingbarScrip::bind(eng::Bindings& b) {
  b.routine("completed", &LGParkingbarScrip::completed)
      .routine("Ddelay", &LGParkingbarScrip::Ddelay)
      .routine("loadinghide", &LGParkingbarScrip::loadinghide);
}

void LGParkingbarScrip::dumpFields(eng::JsonWriter& j) const {
  j.field("Timer", Timer).field("stunter", stunter).field("bonuser", bonuser).field("dumpingvalue", dumpingvalue);
  j.field("cashnmber", cashnmber).field("unlockL", unlockL).field("tslider", tslider).field("sslider", sslider);
  j.field("bslider", bslider);
}
