// The bike's sounds: engine start, two engine layers cross-faded by engine speed, gear changes and skids.
#pragma once

#include "bike/BikeInputGate.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace eng {
class AudioSource;
}

class BikeController;

class BikeAudio : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "BikeAudio"; }
  void dumpFields(eng::JsonWriter& j) const override;

  BikeController* linkToBike = nullptr;
  int lastGear = 0;
  eng::AudioClipRef engineStartSound;
  eng::AudioClipRef gearingSound;
  eng::AudioClipRef IdleRPM;
  eng::AudioClipRef highRPM;
  eng::AudioClipRef skid;
  bool isSkidingFront = false;
  bool isSkidingRear = false;
  /// The restart key restarts the engine sound only while the bike's controls take input.
  BikeInputGate gate;

  eng::Routine playEngineWorkSound();

 protected:
  void start() override;
  void update() override;
  void bind(eng::Bindings& b) override;

 private:
  eng::AudioSource* highRPMAudio = nullptr;
  eng::AudioSource* skidSound = nullptr;
  eng::AudioSource* engineSource = nullptr;
};
