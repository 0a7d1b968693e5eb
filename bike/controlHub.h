// The motorbike's control values: written by its input sources, read by the bike, the rider and the camera.
#pragma once

#include "engine/core/Component.h"

class controlHub : public eng::Component {
 public:
  std::string_view typeName() const override { return "controlHub"; }
  void dumpFields(eng::JsonWriter& j) const override;

  /// Throttle when positive (above 0.9 is full power), front brake when negative.
  float Vertical = 0;
  /// Steering, negative left.
  float Horizontal = 0;
  /// The rider's weight forward (positive) or back.
  float VerticalMassShift = 0;
  /// The rider's weight right (positive) or left.
  float HorizontalMassShift = 0;
  bool ESPMode = false;
  bool rearBrakeOn = false;
  /// Held: the bike restarts every physics step.
  bool restartBike = false;
  /// Together with restartBike: a full restart.
  bool fullRestartBike = false;
  /// A request to toggle reverse gear; the bike clears it when it acts on it.
  bool reverse = false;

  /// Everything a released control surface leaves: values to 0, switches off, ESP kept.
  void releaseAll();
};
