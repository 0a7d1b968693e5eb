// Drivetrain arithmetic.
#include "packages/cars/Drivetrain.h"

#include <algorithm>
#include <cmath>

namespace cars {

namespace {
// The gearbox waits this long after a change before it changes again.
constexpr float kShiftPause = 0.35f;
constexpr float kUpshiftShare = 0.92f;    // of maxRpm, in the current gear
// A downshift needs the engine this low in the current gear and the lower gear not near its top, so
// the engine speed right after an upshift (0.92 × the ratio step) never asks for the gear back.
constexpr float kDownshiftShare = 0.35f;
constexpr float kDownshiftRoom = 0.8f;
// How much of the driven wheels' spin past rolling speed reaches the rev counter (the clutch slips).
constexpr float kSlipShare = 0.25f;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

float Drivetrain::torqueAt(float rpm) const {
  const float peak = s_->peakRpm;
  const float x = (rpm - peak) / peak;
  const float shape = 1.0f - 0.55f * x * x;
  return s_->maxTorque * std::clamp(shape, 0.35f, 1.0f);
}

float Drivetrain::ratio(int gear) const {
  if (gear < 0) return -s_->reverseRatio;
  const int last = int(s_->gearRatios.size());
  return s_->gearRatios[std::size_t(std::clamp(gear, 1, last) - 1)];
}

Drivetrain::Output Drivetrain::update(float dt, float throttle, bool wantReverse, float drivenWheelRpm, float speedKmh) {
  Output out;
  shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
  throttle = std::clamp(throttle, 0.0f, 1.0f);

  // Reverse and first are chosen by the driver's wish; forward gears by the engine speed.
  if (wantReverse && gear_ != -1) {
    gear_ = -1;
    out.shifted = true;
  } else if (!wantReverse && gear_ == -1) {
    gear_ = 1;
    out.shifted = true;
  }
  // Shifts go by the car's speed over the ground, not by the wheels' spin: wheel spin at a launch
  // would otherwise shift up at walking pace and back down a moment later.
  const float rollingRpm = std::abs(speedKmh) / 3.6f / (6.2831853f * std::max(0.05f, s_->wheelRadius)) * 60.0f;
  auto engineRpm = [&](int g, float wheelRpm) { return wheelRpm * std::abs(ratio(g)) * s_->finalDrive; };
  if (gear_ > 0 && shiftTimer_ <= 0) {
    const int last = int(s_->gearRatios.size());
    if (gear_ < last && engineRpm(gear_, rollingRpm) > kUpshiftShare * s_->maxRpm) {
      ++gear_;
      out.shifted = true;
    } else if (gear_ > 1 && engineRpm(gear_, rollingRpm) < kDownshiftShare * s_->maxRpm &&
               engineRpm(gear_ - 1, rollingRpm) < kDownshiftRoom * s_->maxRpm) {
      --gear_;
      out.shifted = true;
    }
    if (out.shifted) shiftTimer_ = kShiftPause;
  }

  // The clutch slips at low wheel speed, so the engine never drops below idle and revs with the pedal;
  // wheel spin past rolling speed shows only in part.
  const float spin = std::abs(drivenWheelRpm);
  const float coupled = engineRpm(gear_, rollingRpm + kSlipShare * std::max(0.0f, spin - rollingRpm));
  const float free = s_->idleRpm + throttle * (s_->peakRpm - s_->idleRpm) * 0.6f;
  rpm_ = std::clamp(std::max(coupled, free), s_->idleRpm, s_->maxRpm);

  const float limit = gear_ < 0 ? s_->reverseTopSpeedKmh : s_->topSpeedKmh;
  const float speedAlongGear = gear_ < 0 ? -speedKmh : speedKmh;
  // Torque fades over the last few km/h below the limiter instead of cutting out at once.
  const float limiter = std::clamp((limit - speedAlongGear) / 6.0f, 0.0f, 1.0f);
  const float revLimiter = engineRpm(gear_, std::max(rollingRpm, spin)) >= s_->maxRpm ? 0.0f : 1.0f;
  const int driven = s_->drive == DriveType::All ? 4 : 2;
  const float engineTorque = torqueAt(rpm_) * throttle * limiter * revLimiter;
  out.wheelTorque = engineTorque * ratio(gear_) * s_->finalDrive * 0.9f / float(driven);
  if (out.shifted && gear_ > 0) out.wheelTorque *= 0.3f;
  out.rpm = rpm_;
  out.gear = gear_;
  return out;
}

float handbrakeSteerLimit(const CarSettings& s, float speedKmh) {
  const float t = std::clamp(std::abs(speedKmh) / std::max(1.0f, s.topSpeedKmh), 0.0f, 1.0f);
  return s.maxSteer + (s.highSpeedSteer - s.maxSteer) * std::sqrt(t);
}

float steerLimit(const CarSettings& s, float speedKmh) {
  const float wide = handbrakeSteerLimit(s, speedKmh);
  const float v = std::abs(speedKmh) / 3.6f;
  if (v < 1) return wide;
  // The wheel angle whose path (a circle of wheelBase / tan(angle)) asks for the chosen sideways pull.
  const float pull = s.corneringGrip * s.sidewaysGrip * 9.81f;
  const float held = std::atan(s.wheelBase * pull / (v * v)) * kRadToDeg + s.slipAllowance;
  return std::min(wide, held);
}

}  // namespace cars
