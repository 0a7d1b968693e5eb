// Bike audio. Both skids share one source, so either one's stop silences the other.
#include "bike/BikeAudio.h"

#include "bike/BikeController.h"
#include "bike/BikeRules.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/WheelCollider.h"

// The object's own source carries the start sound, gear changes and idle layer, while the two
// added here carry the high layer and the skids. Once a second has passed, playEngineWorkSound()
// starts both engine layers, and update() mixes them from the controller's engine speed. Without a
// source or a BikeController this logs and returns, and update() then does nothing.
void BikeAudio::start() {
  // The bike's own source comes first on the object; the two added here follow it.
  engineSource = object().get<eng::AudioSource>();
  highRPMAudio = object().add<eng::AudioSource>();
  highRPMAudio->loop = true;
  highRPMAudio->playOnAwake = false;
  highRPMAudio->clip = highRPM;
  highRPMAudio->pitch = 0;
  highRPMAudio->volume = 0;
  skidSound = object().add<eng::AudioSource>();
  skidSound->loop = false;
  skidSound->playOnAwake = false;
  skidSound->clip = skid;
  skidSound->pitch = 1;
  skidSound->volume = 1;
  linkToBike = object().get<BikeController>();
  if (!engineSource || !linkToBike) {
    eng::logError("BikeAudio: " + object().name() + " has no audio source or no BikeController");
    return;
  }
  engineSource->playOneShot(engineStartSound);
  startRoutine("playEngineWorkSound");
  // Taking the present gear keeps the first update from sounding a gear change.
  lastGear = linkToBike->CurrentGear;
}

eng::Routine BikeAudio::playEngineWorkSound() {
  co_await eng::WaitSeconds(1);
  if (!engineSource) co_return;
  engineSource->clip = IdleRPM;
  engineSource->play();
  highRPMAudio->play();
}

void BikeAudio::update() {
  if (!engineSource || !linkToBike) return;
  const BikeController& b = *linkToBike;
  const bike_rules::EngineLayers layers = bike_rules::engineLayers(b.EngineRPM, b.MaxEngineRPM);
  engineSource->pitch = layers.idlePitch;
  engineSource->volume = layers.idleVolume;
  highRPMAudio->pitch = layers.highPitch;
  highRPMAudio->volume = layers.highVolume;

  if (gate.open() && engine().input().getKey(eng::Key::R)) {
    // The idle clip stops here, and the routine plays it again a second later, after the start
    // sound.
    engineSource->stop();
    engineSource->pitch = 1;
    engineSource->playOneShot(engineStartSound);
    startRoutine("playEngineWorkSound");
  }
  if (b.CurrentGear != lastGear) {
    engineSource->playOneShot(gearingSound);
    lastGear = b.CurrentGear;
  }

  // The controller lowers this stiffness while the rear brake is held. A missing wheel counts as
  // full grip, so it makes no skid.
  const float s = b.coll_rearWheel ? b.coll_rearWheel->sidewaysFriction.stiffness : 1;
  // The flag lets the clip start once per skid instead of again on each frame.
  if (s < 0.5f && !isSkidingRear && b.bikeSpeed > 1) {
    skidSound->play();
    isSkidingRear = true;
  } else if ((s >= 0.5f && isSkidingRear) || b.bikeSpeed <= 1) {
    skidSound->stop();
    isSkidingRear = false;
  }
  const float brake = b.coll_frontWheel ? b.coll_frontWheel->brakeTorque : 0;
  // Front brake torque is frontBrakePower times the brake input, so only full braking skids: with
  // the default tuning 3000 meets 3000, while half input gives 1500.
  if (brake >= b.frontBrakePower && !isSkidingFront && b.bikeSpeed > 1) {
    skidSound->play();
    isSkidingFront = true;
  } else if ((brake < b.frontBrakePower && isSkidingFront) || b.bikeSpeed <= 1) {
    skidSound->stop();
    isSkidingFront = false;
  }
}

// The name must match the string given to startRoutine().
void BikeAudio::bind(eng::Bindings& b) { b.routine("playEngineWorkSound", &BikeAudio::playEngineWorkSound); }

void BikeAudio::dumpFields(eng::JsonWriter& j) const {
  j.field("isSkidingFront", isSkidingFront).field("isSkidingRear", isSkidingRear).field("lastGear", lastGear);
  if (engineSource) j.field("idlePitch", double(engineSource->pitch)).field("idleVolume", double(engineSource->volume));
  if (highRPMAudio) j.field("highPitch", double(highRPMAudio->pitch)).field("highVolume", double(highRPMAudio->volume));
}
