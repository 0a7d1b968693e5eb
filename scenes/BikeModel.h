// The motorbike's model under "rigid_bike": frame, tank, seat, fork, swing arm, spoked wheels on their
// wheel-collider mounts, and the rider with his eleven bones; and the rider's bones alone for the ragdoll.
#pragma once

#include "engine/core/Math.h"

namespace eng {
class Object;
class Scene;
}  // namespace eng

struct VehicleDef;

/// Named parts the bike's set-up wires to its behaviours.
namespace bike_model {
inline constexpr float kWheelRadius = 0.33f;
/// Wheel-collider mounts, local to "rigid_bike".
inline constexpr eng::Vec3 kFrontMount{0, 0.12f, 0.72f};
inline constexpr eng::Vec3 kRearMount{0, 0.12f, -0.72f};
inline constexpr float kTravel = 0.22f;
/// How far the visible bike and its wheel mounts hang below "rigid_bike".
inline constexpr float kChassisDrop = 0.36f;
/// Where "rigid_bike" stands above the ground of its vehicle entry.
inline constexpr float kRideHeight = 0.3f + kChassisDrop;
}  // namespace bike_model

/// Builds "rigid_bike" under the vehicle entry.
eng::Object* buildBikeModel(eng::Scene& scene, eng::Object* entry, const VehicleDef& d);
/// The rider's bones "root/Hips/..." with their visual pieces, under parent.
eng::Object* buildRiderBones(eng::Scene& scene, eng::Object* parent, const char* name);
