// Two dial gauges, speed and engine speed, with needles turned by the bike named "rigid_bike".
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace eng {
class Texture;
}

class BikeController;

class SpeedoMeter : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "SpeedoMeter"; }
  void dumpFields(eng::JsonWriter& j) const override;

  std::shared_ptr<eng::Texture> GUIDashboard;
  std::shared_ptr<eng::Texture> dashboardArrow;
  float speed = 0;
  std::shared_ptr<eng::Texture> chronoTex;
  float RPM = 0;
  BikeController* linkToBike = nullptr;

  void findCurrentBike();
  eng::Routine SetSpeedometerSettings(std::string par);

  /// Needle angles, degrees clockwise from pointing right, for the values shown now.
  float speedNeedleAngle() const;
  float rpmNeedleAngle() const;

 protected:
  void start() override;
  void fixedUpdate() override;
  void onGUI() override;

 private:
  BikeController* bikeByName() const;

  float topSpeed = 0;
  float stopAngle = 0;
  float topSpeedAngle = 0;
  float topRPM = 0;
  float stopRPMAngle = 0;
  float topRPMAngle = 0;
};
