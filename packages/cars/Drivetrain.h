// Engine speed, torque curve and the automatic gearbox of a car, as plain arithmetic.
#pragma once

#include "packages/cars/CarSettings.h"

namespace cars {

class Drivetrain {
 public:
  explicit Drivetrain(const CarSettings& settings) : s_(&settings) {}

  struct Output {
    float wheelTorque = 0;  // N·m for each driven wheel (negative in reverse)
    float rpm = 0;
    int gear = 1;           // 1.. forward, -1 reverse
    bool shifted = false;   // a gear change happened in this update
  };

  /// One update: throttle 0..1, wantReverse selects the reverse gear, drivenWheelRpm is the mean
  /// spin of the driven wheels, speedKmh the car's forward speed (negative backwards).
  Output update(float dt, float throttle, bool wantReverse, float drivenWheelRpm, float speedKmh);

  /// Engine torque at an engine speed with the pedal down: a curve peaking at peakRpm.
  float torqueAt(float rpm) const;
  int gear() const { return gear_; }
  float rpm() const { return rpm_; }

 private:
  float ratio(int gear) const;
  const CarSettings* s_;
  int gear_ = 1;
  float rpm_ = 0;
  float shiftTimer_ = 0;
};

/// The steering limit at a speed, the wheel angle that full input reaches: the handbrake limit below,
/// or narrower where the tyres could not hold more. An autopilot divides a wanted angle by it.
float steerLimit(const CarSettings& s, float speedKmh);
/// The wider limit while the driver holds the handbrake: maxSteer at rest narrowing to highSpeedSteer at
/// top speed.
float handbrakeSteerLimit(const CarSettings& s, float speedKmh);

}  // namespace cars
