// Car tunings. Each kind has a base character read from the vehicles file (a bus is heavy and slow, a
// formula car light and fast); the price tier then lifts power, top speed and grip, so that a dearer car
// is a better one.
#include "scenes/VehicleTuning.h"

#include <algorithm>

#include "scenes/VehicleData.h"
#include "scenes/VehicleModels.h"

namespace {
using cars::CarSettings;
// 0 for the free car, rising to 1 for the most expensive tier.
float priceTier(int vehicle) {
  const int v = std::clamp(vehicle, 0, kVehicleCount - 1);
  // The top tier still differs a little car by car, so the later cars edge ahead.
  const float bonus = v >= 10 ? 0.04f * float(v - 10) / 16.0f : 0.0f;
  return std::min(1.0f, vehicleDefs()[std::size_t(v)].tierPrice / 15000.0f + bonus);
}
}  // namespace

cars::CarSettings vehicleTuning(int vehicle) {
  const VehicleDef& d = vehicleDefs()[std::size_t(std::clamp(vehicle, 0, kVehicleCount - 1))];
  const KindData& b = kindData(d.kind);
  const float tier = priceTier(vehicle);
  CarSettings s;
  s.mass = b.mass;
  s.maxTorque = b.torque * (1.0f + 0.45f * tier);
  s.topSpeedKmh = b.topSpeed * (1.0f + 0.25f * tier);
  s.forwardGrip = b.grip * (1.0f + 0.15f * tier);
  s.sidewaysGrip = b.grip * (1.0f + 0.15f * tier);
  s.spring = b.spring * (1.0f + 0.1f * tier);
  s.damper = b.damper * (1.0f + 0.1f * tier);
  s.maxSteer = b.steer;
  s.drive = b.drive;
  s.wheelRadius = d.wheelRadius;
  s.track = d.width - d.wheelWidth;
  s.wheelBase = d.length - 2 * axleSetBack(d);
  s.suspensionDistance = b.suspension;
  s.brakeTorque = s.mass * 2.2f * s.wheelRadius * 4.0f;
  s.handbrakeTorque = s.brakeTorque * 2.0f;
  s.frontalArea = d.width * (d.bodyHeight + d.cabinHeight);
  s.wheelMass = std::max(15.0f, s.mass / 60.0f);
  // Steering feel and gearing where the kind asks for its own.
  s.finalDrive = b.finalDrive.value_or(s.finalDrive);
  s.steerRiseTime = b.steerRise.value_or(s.steerRiseTime);
  s.steerReturnTime = b.steerReturn.value_or(s.steerReturnTime);
  s.yawDamping = b.yawDamping.value_or(s.yawDamping);
  s.corneringGrip = b.corneringGrip.value_or(s.corneringGrip);
  s.selfAlign = b.selfAlign.value_or(s.selfAlign);
  s.airPitchHold = b.airPitchHold.value_or(s.airPitchHold);
  return s;
}
