// The world past the course: a ring of hills and mountains on the horizon with clouds above them, and
// trees and rocks scattered on the ground.
#pragma once

namespace course {
struct HorizonColors;
}
namespace eng {
class Object;
class Scene;
}  // namespace eng

/// ground: the wide ground under the courses (its top at its origin); the scenery moves with it.
void buildScenery(eng::Scene& scene, eng::Object& ground);
/// A horizon of its own colours under parent (a course's), lit by the scene's light as it is now.
void buildHorizon(eng::Scene& scene, eng::Object& parent, const course::HorizonColors& colors);
