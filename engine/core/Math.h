// Vector and rotation types shared by the whole engine, with the game's Euler-angle convention.
#pragma once

#define GLM_FORCE_DEPTH_ZERO_TO_ONE_OFF
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Rotation from Euler angles in degrees: heading about y, then pitch about x, then roll about z (q = Ry·Rx·Rz).
Quat quatFromEuler(const Vec3& degrees);
/// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
/// An angle in degrees brought into [0, 360).
float wrapDegrees(float degrees);

}  // namespace eng
