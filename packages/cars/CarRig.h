// Puts the physics of a car on a model: rigid body, body collider, four wheel colliders and the controller.
#pragma once

#include <array>

#include "engine/core/Math.h"
#include "packages/cars/CarSettings.h"

namespace eng {
class Object;
class Rigidbody;
class WheelCollider;
}  // namespace eng

namespace cars {

class CarController;

struct CarBodyShape {
  /// The body's collision box in the car's frame (the ground under the wheels is y = 0).
  eng::Vec3 center{0, 0.75f, 0};
  eng::Vec3 size{1.8f, 0.8f, 4.2f};
};

struct CarRigParts {
  CarController* controller = nullptr;
  eng::Rigidbody* body = nullptr;
  std::array<eng::WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right
};

/// Adds the physics to root; visuals (front left, front right, rear left, rear right) follow the wheels.
/// The body collider sits on a child object, so that pickups which look for a vehicle's parts find it.
CarRigParts rigCar(eng::Object& root, const CarSettings& settings, const CarBodyShape& shape,
                   const std::array<eng::Object*, 4>& visuals);

}  // namespace cars
