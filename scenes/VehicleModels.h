// The showroom's 27 vehicles as data: what kind each is, its colours and proportions.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Object;
class Scene;
}  // namespace eng

enum class VehicleKind { Hatchback, Sedan, Taxi, Police, Sports, Muscle, Jeep, Pickup, Van, Truck, Bus, Buggy, Formula, Monster, Bike };

struct VehicleDef {
  const char* model = "";
  VehicleKind kind = VehicleKind::Sedan;
  eng::Vec4 body{0.8f, 0.1f, 0.1f, 1};
  eng::Vec4 trim{0.1f, 0.1f, 0.1f, 1};
  /// Body extents in metres: length (z), width (x), height of the lower body.
  float length = 4.2f;
  float width = 1.8f;
  float bodyHeight = 0.6f;
  /// The glass house: height, length as a share of the body, and its shift towards the back (share).
  float cabinHeight = 0.55f;
  float cabinShare = 0.5f;
  float cabinBack = 0.08f;
  float wheelRadius = 0.36f;
  float wheelWidth = 0.26f;
  /// The price its driving lift is reckoned at (the store's prices are its own).
  float tierPrice = 0;
  bool spoiler = false;
  bool stripe = false;
};

/// How far each axle sits in from the body's end, metres: the drawn wheels and the driven ones stand
/// there alike. A monster truck's huge wheels stand at the corners, so its wheelbase is long enough to
/// hold the body's pitch (out of a loop, off a kicker).
inline float axleSetBack(const VehicleDef& d) {
  if (d.kind == VehicleKind::Bus || d.kind == VehicleKind::Truck) return d.wheelRadius * 2.0f;
  return d.wheelRadius * (d.kind == VehicleKind::Monster ? 1.1f : 1.45f);
}

inline constexpr int kVehicleCount = 27;
/// The motorbike's place in the list; its model's root object is "rigid_bike".
inline constexpr int kBikeVehicle = 12;

const std::array<VehicleDef, kVehicleCount>& vehicleDefs();

/// Builds CarModle[0] to CarModle[26], inactive, standing at spawn and facing +z.
std::vector<eng::Object*> buildVehicles(eng::Scene& scene, const eng::Vec3& spawn);
