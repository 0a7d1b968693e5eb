// How large a camera shows a vehicle: the share of the screen's height its drawn bounds cover.
#pragma once

namespace eng {
class Camera;
class Object;
}  // namespace eng

/// From 0 (out of sight or behind the camera) to 1 (the vehicle fills the screen's height).
float screenHeightShare(const eng::Camera& camera, const eng::Object& vehicle);
