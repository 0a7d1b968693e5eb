// What stands on a course: pickups, grip zones, stunt gates, flags, spike strips, obstacles and props,
// each given its behaviours through the course hooks.
#pragma once

#include "level/CoursePath.h"
#include "scenes/CourseHooks.h"
#include "scenes/CourseRoad.h"

#include <memory>

#include <memory>

namespace eng {
class Mesh;
class Object;
class Scene;
}  // namespace eng

namespace course {

/// A box of size centred on its object, in one colour.
std::shared_ptr<eng::Mesh> boxMesh(const Vec3& size, const Vec4& color);

void placeItem(eng::Scene& scene, eng::Object& level, const PlacedItem& it, const Palette& pal, const CourseHooks& hooks);

}  // namespace course
