// On the player's vehicle: driving into spikes (a trigger tagged "Sspikes") blows the vehicle back and
// up, stops the spikes, hides one spike object and fails the run, leaving the game nearly frozen.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class Pplayer : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "Pplayer"; }

  eng::Object* FailPanel = nullptr;
  eng::Object* FailText = nullptr;
  eng::Object* rcpanel = nullptr;
  eng::Object* SSpikes = nullptr;
  eng::Object* blastobj = nullptr;

  static constexpr float kFailSeconds = 5;
  /// Back × 1,000,000 + up × 10,000, in world space.
  static constexpr eng::Vec3 kBlastForce{0, 10000, -1000000};
  static constexpr float kFailTimeScale = 0.001f;

  eng::Routine levelFail();

 protected:
  void onTriggerEnter(eng::Collider& other) override;
  void bind(eng::Bindings& b) override;
};
