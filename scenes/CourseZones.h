// Kill zones of a course: trigger boxes under and beside the road, and how to tell whether one would
// catch a car on another part of the course.
#pragma once

#include <cstddef>

#include "engine/core/Math.h"
#include "level/CoursePath.h"
#include "scenes/CourseHooks.h"

namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace course {

/// A trigger box given to the kill-zone hook.
eng::Object* killZone(eng::Scene& scene, eng::Object& parent, const eng::Vec3& centre, float yawDeg, const eng::Vec3& size,
                      const CourseHooks& hooks);
/// Whether a box (turned by yaw) holds any road of the course outside samples from..to, with room for a car.
bool catchesRoad(const CoursePath& path, const eng::Vec3& centre, float yawDeg, const eng::Vec3& size, std::size_t from,
                 std::size_t to);
/// Trigger boxes under and beside the road, one per stretch of up to 40 m or a few degrees of turn.
void layKillZones(eng::Scene& scene, eng::Object& parent, const CoursePath& path, const CourseHooks& hooks);

}  // namespace course
