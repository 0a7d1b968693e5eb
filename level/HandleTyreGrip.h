// Extra grip for a car: resists sideways sliding, presses the car down with speed, and pulls it down
// harder once it has been airborne for a while. Grip zones switch it on and off.
#pragma once

#include "engine/core/Behaviour.h"

namespace cars {
class CarController;
}

class HandleTyreGrip : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "HandleTyreGrip"; }
  void dumpFields(eng::JsonWriter& j) const override;

  float tireGrip = 1000;
  float downforce = 55000;
  float zVel = 0;

  float sidewaysSpeed() const { return xVel; }
  float airborneTime() const { return airTime; }
  int wheelsOnGround() const { return tiresOnGround; }

 protected:
  void start() override;
  void update() override;
  void fixedUpdate() override;

 private:
  float unstableTime = 0;
  float airTime = 0;
  int tiresOnGround = 0;
  float xVel = 0;
  cars::CarController* controller_ = nullptr;
};
