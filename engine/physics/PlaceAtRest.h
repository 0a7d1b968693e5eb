// Sets an object down at a pose, at rest: the body it stands for (its own, or the first below it) goes
// there, and every body below comes to rest where it then stands, before the next step.
#pragma once

#include "engine/core/Math.h"

namespace eng {
class Object;

void placeAtRest(Object& object, const Vec3& position, const Quat& rotation);
}  // namespace eng
