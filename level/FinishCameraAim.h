// The finish camera stands still but turns to keep the player's vehicle in the middle of the view while
// it rolls to a stop (a car often slides on well past the gate).
#pragma once

#include "engine/core/Behaviour.h"

class FinishCameraAim : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "FinishCameraAim"; }

  /// How quickly the view turns towards the vehicle, per second.
  float turnRate = 3;
  /// The point looked at, above the vehicle's origin.
  float lookHeight = 1;

 protected:
  void onEnable() override;
  void lateUpdate() override;

 private:
  eng::Object* findVehicle() const;
  eng::Object* vehicle_ = nullptr;
};
