// Gameplay controller: scene start and level activation.
#include "gameplay/MAPlayUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/LevelPlacement.h"
#include "progress/ProgressKeys.h"

namespace {
// Starts the gameplay scene and raises its level. On start it sets the time scale and volume,
// shows the chosen vehicle, then takes mode and level from customRun or, without one, from the
// store. Each route ends in the last activateLevel overload, which switches on the level's object
// and moves the shared end point, boundary and base. The static inst points to the controller that
// woke last, and bind publishes the operations under string names.
void enableImage(eng::Object* o) {
  if (!o) return;
  if (auto* image = o->get<eng::Image>()) image->setEnabled(true);
}
}  // namespace

void MAPlayUI::awake() { inst = this; }

void MAPlayUI::onDestroy() {
  // Cleared only while it still points here, so destroying an older controller after a newer one
  // has woken keeps the newer one's pointer.
  if (inst == this) inst = nullptr;
}

void MAPlayUI::onDisable() {
  // Deactivation drops the pending browse step with the routines; it must not lock the buttons.
  stepPending_ = false;
}

void MAPlayUI::start() {
  eng::PreferencesStore& store = engine().store();
  engine().time().setTimeScale(1);
  engine().setListenerVolume(playerVolume());

  // A test drive names its vehicle; only one the player owns may be taken.
  ModleNum = customRun && customRun->vehicle >= 0 && owned(customRun->vehicle) ? customRun->vehicle : store.getInt(ProgressKeys::MNum);
  // The game stores only valid numbers; an edited or damaged store falls back to the free vehicle.
  if (!vehicle(ModleNum)) ModleNum = 0;
  // Index 0 can still give null when the list is empty or its first slot is, so the result is
  // tested again.
  if (eng::Object* v = vehicle(ModleNum)) v->setActive(true);

  if (cash) cash->text = " " + std::to_string(store.getInt(ProgressKeys::Cashin));

  // A custom run takes precedence over the stored mode; with neither, no level is activated here.
  if (customRun) {
    activateLevel(customRun->mode, customRun->level);
    if (customRun->testDrive) confirmVehicle(false);
  } else if (auto mode = storedGameplayMode(store)) {
    switch (*mode) {
      case GameplayMode::Ramps: LevelSelection(); break;
      case GameplayMode::Impossible: levelselection2(); break;
      case GameplayMode::Death: levelselection3(); break;
    }
  }
}

void MAPlayUI::LevelSelection() { activateLevel(GameplayMode::Ramps, levels); }
void MAPlayUI::levelselection2() { activateLevel(GameplayMode::Impossible, levels2); }

void MAPlayUI::levelselection3() {
  eng::logInfo("EnterHere");
  activateLevel(GameplayMode::Death, levels3);
}

void MAPlayUI::activateLevel(GameplayMode mode, int n) {
  switch (mode) {
    case GameplayMode::Ramps: return activateLevel(mode, levels, n);
    case GameplayMode::Impossible: return activateLevel(mode, levels2, n);
    case GameplayMode::Death: return activateLevel(mode, levels3, n);
  }
}

void MAPlayUI::activateLevel(GameplayMode mode, const std::vector<eng::Object*>& levelObjects) {
  // The stored number is passed on unchecked; the overload below rejects one out of range.
  activateLevel(mode, levelObjects, engine().store().getInt(ProgressKeys::LevelNumber));
}

void MAPlayUI::activateLevel(GameplayMode mode, const std::vector<eng::Object*>& levelObjects, int n) {
  const auto rows = levelPlacements(mode);
  // The level needs both a placement row and an object slot. With 10 rows and 8 slots, n = 8
  // returns before anything is switched on or moved.
  if (n < 0 || n >= int(rows.size()) || n >= int(levelObjects.size())) return;
  // The run's own placement counts only for its own mode and level; activating another level falls
  // back to the table. The range check above applies to a custom placement too.
  const bool own = customRun && customRun->mode == mode && customRun->level == n && customRun->placement;
  const LevelPlacement& row = own ? *customRun->placement : rows[std::size_t(n)];

  if (mode == GameplayMode::Death) {
    enableImage(ParentImage);
    enableImage(ForDeathMode);
  }
  // An empty slot is skipped, yet the end point, boundary and base are still placed for that
  // level.
  if (eng::Object* level = levelObjects[std::size_t(n)]) level->setActive(true);
  if (Endpoint) {
    Endpoint->transform().setPosition(row.endpoint);
    Endpoint->transform().setEulerAngles({0, row.endpointYaw, 0});
  }
  // A row without a boundary position leaves the object where it stands.
  if (row.boundery && boundery) boundery->transform().setPosition(*row.boundery);
  // Own moves the object this controller sits on, and None leaves the pointer null so nothing
  // moves.
  eng::Object* base = row.base == BaseObject::Bbase ? bbase : row.base == BaseObject::Own ? &object() : nullptr;
  if (base) base->transform().setPosition({0, row.baseHeight, 0});
}

float MAPlayUI::playerVolume() const {
  // The menu's switch: 0 is off, anything else on; a store that never had it plays.
  const eng::PreferencesStore& store = engine().store();
  // The key is tested first, so a missing setting is not mistaken for a stored 0.
  return store.hasKey(ProgressKeys::Sound) && store.getFloat(ProgressKeys::Sound) == 0.0f ? 0.0f : 1.0f;
}

eng::Object* MAPlayUI::vehicle(int index) const {
  // Null means either an index out of range or an empty slot, so callers must test the result.
  return index >= 0 && index < int(CarModle.size()) ? CarModle[std::size_t(index)] : nullptr;
}

void MAPlayUI::bind(eng::Bindings& b) {
  // The strings are independent of the C++ names, so renaming a method does not change the name it
  // is bound under.
  b.op("LevelSelection", &MAPlayUI::LevelSelection)
      .op("levelselection2", &MAPlayUI::levelselection2)
      .op("levelselection3", &MAPlayUI::levelselection3)
      .op("NextModleBtn", &MAPlayUI::NextModleBtn)
      .op("PreviousModleBtn", &MAPlayUI::PreviousModleBtn)
      .op("buyCars", &MAPlayUI::buyCars)
      .op("ModleSelctionBtn", &MAPlayUI::ModleSelctionBtn)
      .op("cameraReverse", &MAPlayUI::cameraReverse)
      .op("CarCheck", &MAPlayUI::CarCheck)
      .op("textoff", &MAPlayUI::textoff)
      .op("OnPause", &MAPlayUI::OnPause)
      .op("OnResume", &MAPlayUI::OnResume)
      .op("OnRestart", &MAPlayUI::OnRestart)
      .op("OnCompleteRestart", &MAPlayUI::OnCompleteRestart)
      .op("OnHome", &MAPlayUI::OnHome)
      .op("OnNext", &MAPlayUI::OnNext)
      .op("toglee", &MAPlayUI::toglee)
      .op("rewardvido", &MAPlayUI::rewardvido)
      .op("NewLevelFail", &MAPlayUI::NewLevelFail)
      .routine("NextCar", &MAPlayUI::NextCar)
      .routine("PreviousCar", &MAPlayUI::PreviousCar)
      .routine("loadinghide", &MAPlayUI::loadinghide);
}
