// Bike pilot. It writes after the player's sources each frame, and keeps ESP on so that braking and
// throttle never move the rider's weight: the bike stays on its wheels on a line the pilot can follow.
#include "bike/BikePilot.h"

#include <algorithm>

#include "bike/controlHub.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void BikePilot::start() {
  eng::Object* scenario = scene().find("gameScenario");
  hub_ = scenario ? scenario->get<controlHub>() : nullptr;
  if (!hub_) eng::logError("BikePilot: no \"gameScenario\" with a controlHub in " + scene().name());
}

void BikePilot::overrideInput(const cars::CarInput& input) {
  input_ = input;
  overriding_ = true;
}

void BikePilot::clearInputOverride() {
  if (overriding_ && hub_) hub_->releaseAll();
  overriding_ = false;
}

void BikePilot::update() { writeHub(); }

// Again before each physics step, so a wish made in the step before reaches the bike at any frame rate.
void BikePilot::fixedUpdate() { writeHub(); }

void BikePilot::writeHub() {
  if (!overriding_ || !hub_) return;
  if (!gate.open()) {
    hub_->releaseAll();
    return;
  }
  const float throttle = std::clamp(input_.throttle, 0.0f, 1.0f), brake = std::clamp(input_.brake, 0.0f, 1.0f);
  hub_->Vertical = brake > 0 ? -brake : throttle * kMaxThrottle;
  hub_->Horizontal = std::clamp(input_.steer, -1.0f, 1.0f);
  hub_->VerticalMassShift = 0;
  hub_->HorizontalMassShift = 0;
  hub_->rearBrakeOn = input_.handbrake;
  hub_->ESPMode = true;
}

void BikePilot::dumpFields(eng::JsonWriter& j) const { j.field("overriding", overriding_); }
