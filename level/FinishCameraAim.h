// The finish camera stands still but turns to keep the player's vehicle in the middle of the view while
// it rolls to a stop (a car often slides on well past the gate). Where the track comes between it and the
// vehicle, it moves in along the line and eases back to its stand once the line is clear.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class FinishCameraAim : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "FinishCameraAim"; }

  /// How quickly the view turns towards the vehicle, per second.
  float turnRate = 3;
  /// The point looked at, above the vehicle's origin.
  float lookHeight = 1;

 protected:
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  eng::Object* findVehicle() const;
  /// The stand pulled in front of whatever blocks the line from the vehicle to it.
  eng::Vec3 clearStand(const eng::Vec3& from) const;
  eng::Object* vehicle_ = nullptr;
  eng::Vec3 stand_{0.0f};
};
