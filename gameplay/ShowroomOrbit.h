// Turns the showroom camera slowly round the stand, so the vehicle on display is seen from every side.
#pragma once

#include "engine/core/Behaviour.h"
#include <vector>

#include "engine/core/Math.h"

class ShowroomOrbit : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "ShowroomOrbit"; }

  /// The point looked at, and the camera's distance and height from it.
  eng::Vec3 target{0.0f};
  float distance = 10.5f;
  /// Extra distance per vehicle, in list order, so long vehicles fit the view as well as short ones.
  std::vector<float> extraDistance;
  float height = 3.0f;
  /// Degrees per second of real time, so a slowed or stopped clock does not stop the turn.
  float degreesPerSecond = 12;
  float startDegrees = 40;

 protected:
  void start() override;
  void lateUpdate() override;

 private:
  void place();
  float angle_ = 0;
};
