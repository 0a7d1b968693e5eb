// Stunt zones, flags and camera changes.
#include "level/player_Car.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "level/SmoothFollow1.h"
#include "packages/cars/CarCamera.h"

// Puts the zone state back to its start whenever the component is enabled: checker false keeps
// update() off the camera, and switcher 0 makes the next zone a gliding one. The two counters are
// left as they are.
void player_Car::onEnable() {
  checker = false;
  switcher = 0;
}

void player_Car::start() {
  checker = false;
  switcher = 0;
}

// The two camera components take turns: true enables CarCamera and disables SmoothFollow1, false
// does the reverse. One that isn't on the camera object is skipped.
void player_Car::setCameraComponents(bool follow) {
  if (!Player_Car_Camera) return;
  if (auto* chase = Player_Car_Camera->get<cars::CarCamera>()) chase->setEnabled(follow);
  if (auto* hold = Player_Car_Camera->get<SmoothFollow1>()) hold->setEnabled(!follow);
}

void player_Car::onTriggerEnter(eng::Collider& other) {
  eng::Object& zone = other.object();
  eng::logInfo("tag   " + zone.tag());
  if (zone.compareTag("start_stunt")) {
    setCameraComponents(false);
    checker = true;
    ++stuntZonesEntered_;
    engine().time().setTimeScale(kStuntTimeScale);
  }
  if (zone.compareTag("End_stunt")) {
    setCameraComponents(true);
    checker = false;
    // Moves on when a zone ends, so the value holds still while the car is inside one. Zones ended
    // in turn give 1, 2, 0, and update() glides only at 0.
    switcher = (switcher + 1) % 3;
    engine().time().setTimeScale(1);
  }
  if (zone.compareTag("NewParticle")) {
    if (NewShashka) NewShashka->setActive(true);
  }
  if (zone.compareTag("Flag")) {
    if (PointsAdded) PointsAdded->setActive(true);
    if (Particle) Particle->setActive(true);
    // Set before the delayed call, because FlagOff() takes no argument and finds its flag here.
    Flag = &zone;
    ++flagsTaken_;
    invoke("FlagOff", kFlagSeconds);
  }
}

void player_Car::FlagOff() {
  if (Flag) Flag->setActive(false);
  if (PointsAdded) PointsAdded->setActive(false);
}

void player_Car::update() {
  if (switcher != 0 || !checker || !Player_Car_Camera || !stunt_point_One) return;
  // Share of the remaining distance covered this frame. A delta of 0.02 s gives 0.06; one of 0.5 s
  // would give 1.5 and overshoot, so it is capped at 1, which lands on the point.
  const float t = std::min(engine().time().deltaTime() * kGlideRate, 1.0f);
  eng::Transform& cam = Player_Car_Camera->transform();
  const eng::Vec3 from = cam.position();
  cam.setPosition(from + (stunt_point_One->transform().position() - from) * t);
  // Aimed after the move, so the direction is taken from the new position.
  cam.lookAt(transform().position());
}

void player_Car::changeCameraPosition() { eng::logInfo("value" + std::to_string(switcher)); }

eng::Routine player_Car::Onesec() {
  co_await eng::WaitSeconds(kCycleSeconds);
  switcher = 1;
  startRoutine("Onesec1");
}

eng::Routine player_Car::Onesec1() {
  co_await eng::WaitSeconds(kCycleSeconds);
  switcher = 2;
  startRoutine("Onesec2");
}

eng::Routine player_Car::Onesec2() {
  co_await eng::WaitSeconds(kCycleSeconds);
  switcher = 0;
}

// invoke() and startRoutine() above use these names as strings: rename both sides together.
void player_Car::bind(eng::Bindings& b) {
  b.op("FlagOff", &player_Car::FlagOff)
      .op("changeCameraPosition", &player_Car::changeCameraPosition)
      .routine("Onesec", &player_Car::Onesec)
      .routine("Onesec1", &player_Car::Onesec1)
      .routine("Onesec2", &player_Car::Onesec2);
}

void player_Car::dumpFields(eng::JsonWriter& j) const {
  j.field("switcher", switcher).field("checker", checker);
  j.field("stuntZonesEntered", stuntZonesEntered_).field("flagsTaken", flagsTaken_);
}
