// Drivetrain arithmetic.
#include "packages/cars/Drivetrain.h"

#include <algorithm>
#include <cmath>

namespace cars {

namespace {
// The gearbox waits this long after a change before it changes again, so it never hunts.
constexpr float kShiftPause = 0.35f;
constexpr float kUpshiftShare = 0.92f;    // of maxRpm
constexpr float kDownshiftShare = 0.42f;  // of maxRpm, seen from the next lower gear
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
  auto engineRpm = [&](int g) { return std::abs(drivenWheelRpm * ratio(g) * s_->finalDrive); };
  if (gear_ > 0 && shiftTimer_ <= 0) {
    const int last = int(s_->gearRatios.size());
    if (gear_ < last && engineRpm(gear_) > kUpshiftShare * s_->maxRpm) {
      ++gear_;
      out.shifted = true;
    } else if (gear_ > 1 && engineRpm(gear_ - 1) < kDownshiftShare * s_->maxRpm * 1.6f &&
               engineRpm(gear_) < kDownshiftShare * s_->maxRpm) {
      --gear_;
      out.shifted = true;
    }
    if (out.shifted) shiftTimer_ = kShiftPause;
  }

  // The clutch slips at low wheel speed, so the engine never drops below idle and revs with the pedal.
  const float coupled = engineRpm(gear_);
  const float free = s_->idleRpm + throttle * (s_->peakRpm - s_->idleRpm) * 0.6f;
  rpm_ = std::clamp(std::max(coupled, free), s_->idleRpm, s_->maxRpm);

  const float limit = gear_ < 0 ? s_->reverseTopSpeedKmh : s_->topSpeedKmh;
  const float speedAlongGear = gear_ < 0 ? -speedKmh : speedKmh;
  // Torque fades over the last few km/h below the limiter instead of cutting out at once.
  const float limiter = std::clamp((limit - speedAlongGear) / 6.0f, 0.0f, 1.0f);
  const float revLimiter = coupled >= s_->maxRpm ? 0.0f : 1.0f;
  const int driven = s_->drive == DriveType::All ? 4 : 2;
  const float engineTorque = torqueAt(rpm_) * throttle * limiter * revLimiter;
  out.wheelTorque = engineTorque * ratio(gear_) * s_->finalDrive * 0.9f / float(driven);
  if (out.shifted && gear_ > 0) out.wheelTorque *= 0.3f;
  out.rpm = rpm_;
  out.gear = gear_;
  return out;
}

float steerLimit(const CarSettings& s, float speedKmh) {
  const float t = std::clamp(std::abs(speedKmh) / std::max(1.0f, s.topSpeedKmh), 0.0f, 1.0f);
  return s.maxSteer + (s.highSpeedSteer - s.maxSteer) * std::sqrt(t);
}

}  // namespace cars
