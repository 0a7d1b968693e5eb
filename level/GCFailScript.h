// A kill zone: a "Player" collider entering it hides the driving controls, shows the failure text, stops
// the follow camera, mutes the sound and opens the fail panel 5 s later.
#pragma once

#include "engine/core/Behaviour.h"
#include "gameplay/FailReason.h"

class GCFailScript : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "GCFailScript"; }

  eng::Object* FailPanel = nullptr;
  eng::Object* FailText = nullptr;
  eng::Object* rcpanel = nullptr;
  eng::Object* drivecam = nullptr;
  eng::Object* bikecam = nullptr;
  eng::Object* addloading = nullptr;

  static constexpr float kFailSeconds = 5;

  /// The kill-zone hit after the tag test; also what the off-course watch calls.
  void killZoneHit(FailCause cause = FailCause::FellOff);
  eng::Routine levelFail();

 protected:
  void onTriggerEnter(eng::Collider& other) override;
  void bind(eng::Bindings& b) override;
};
