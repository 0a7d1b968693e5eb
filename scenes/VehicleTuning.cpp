// Car tunings. Each kind has a base character (a bus is heavy and slow, a formula car light and fast);
// the price tier then lifts power, top speed and grip, so that a dearer car is a better one.
#include "scenes/VehicleTuning.h"

#include <algorithm>

#include "scenes/VehicleModels.h"

namespace {
using cars::CarSettings;
using cars::DriveType;

struct KindBase {
  float mass, torque, topSpeed, grip, spring, damper, steer;
  DriveType drive;
};

KindBase baseOf(VehicleKind kind) {
  switch (kind) {
    case VehicleKind::Hatchback: return {1050, 190, 150, 1.45f, 30000, 4000, 36, DriveType::Front};
    case VehicleKind::Sedan: return {1300, 240, 160, 1.45f, 34000, 4400, 34, DriveType::Front};
    case VehicleKind::Taxi: return {1350, 250, 160, 1.45f, 34000, 4400, 34, DriveType::Front};
    case VehicleKind::Police: return {1450, 330, 185, 1.55f, 38000, 4800, 34, DriveType::Rear};
    case VehicleKind::Sports: return {1250, 380, 215, 1.7f, 42000, 5200, 32, DriveType::Rear};
    case VehicleKind::Muscle: return {1550, 460, 205, 1.5f, 40000, 5000, 32, DriveType::Rear};
    case VehicleKind::Jeep: return {1700, 380, 155, 1.6f, 36000, 5200, 34, DriveType::All};
    case VehicleKind::Pickup: return {1850, 400, 160, 1.5f, 40000, 5600, 33, DriveType::Rear};
    case VehicleKind::Van: return {1900, 330, 140, 1.4f, 42000, 5800, 32, DriveType::Front};
    case VehicleKind::Truck: return {3600, 900, 130, 1.45f, 80000, 11000, 30, DriveType::Rear};
    case VehicleKind::Bus: return {4200, 1000, 120, 1.45f, 90000, 12500, 30, DriveType::Rear};
    case VehicleKind::Buggy: return {850, 230, 165, 1.7f, 26000, 3600, 38, DriveType::All};
    case VehicleKind::Formula: return {750, 420, 260, 2.0f, 48000, 5200, 28, DriveType::Rear};
    case VehicleKind::Monster: return {2600, 900, 110, 1.7f, 45000, 7000, 22, DriveType::All};
    case VehicleKind::Bike: break;
  }
  return {1200, 260, 160, 1.5f, 35000, 4500, 34, DriveType::Front};
}

// 0 for the free car, rising to 1 for the most expensive tier.
float priceTier(int vehicle) {
  static constexpr int kPrice[27] = {0,     1500,  2000,  2500,  3000,  3500,  4000,  4500,  5000,
                                     6000,  15000, 15000, 15000, 15000, 15000, 15000, 15000, 15000,
                                     15000, 15000, 15000, 15000, 15000, 15000, 15000, 15000, 15000};
  const int v = std::clamp(vehicle, 0, 26);
  // The top tier still differs a little car by car, so the later cars edge ahead.
  const float bonus = v >= 10 ? 0.04f * float(v - 10) / 16.0f : 0.0f;
  return std::min(1.0f, float(kPrice[v]) / 15000.0f + bonus);
}
}  // namespace

cars::CarSettings vehicleTuning(int vehicle) {
  const VehicleDef& d = vehicleDefs()[std::size_t(std::clamp(vehicle, 0, kVehicleCount - 1))];
  const KindBase b = baseOf(d.kind);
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
  const bool long_ = d.kind == VehicleKind::Bus || d.kind == VehicleKind::Truck;
  s.wheelBase = d.length - 2 * d.wheelRadius * (long_ ? 2.0f : 1.45f);
  s.suspensionDistance = d.kind == VehicleKind::Monster ? 0.45f : (d.kind == VehicleKind::Buggy ? 0.3f : 0.2f);
  s.brakeTorque = s.mass * 2.2f * s.wheelRadius * 4.0f;
  s.handbrakeTorque = s.brakeTorque * 2.0f;
  s.frontalArea = d.width * (d.bodyHeight + d.cabinHeight);
  // Heavy vehicles lean on longer gears; light ones rev more.
  s.finalDrive = s.mass > 3000 ? 5.2f : 3.7f;
  s.wheelMass = std::max(15.0f, s.mass / 60.0f);
  // Steering feel: the heavy ones turn their wheels slowly and settle firmly, the light fast ones answer
  // quickly, and the buggy's loose tail is slow to straighten.
  if (s.mass > 3000) {
    s.steerRiseTime = 0.32f;
    s.steerReturnTime = 0.2f;
    s.yawDamping = 6;
  } else if (d.kind == VehicleKind::Formula || d.kind == VehicleKind::Sports) {
    s.steerRiseTime = 0.18f;
  } else if (d.kind == VehicleKind::Buggy) {
    s.selfAlign = 0.5f;
  } else if (d.kind == VehicleKind::Monster) {
    // Tall and soft: the body's roll would carry a turn on past the tap without a firmer hold.
    s.yawDamping = 12;
    s.corneringGrip = 0.35f;
    s.steerRiseTime = 0.3f;
  }
  return s;
}
