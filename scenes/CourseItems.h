// What stands on a course: pickups, grip zones, stunt gates, flags, spike strips, obstacles and props,
// each given its behaviours through the course hooks.
#pragma once

#include "level/CoursePath.h"
#include "scenes/CourseHooks.h"
#include "scenes/CourseRoad.h"

namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace course {

void placeItem(eng::Scene& scene, eng::Object& level, const PlacedItem& it, const Palette& pal, const CourseHooks& hooks);

}  // namespace course
