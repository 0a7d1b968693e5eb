// What the course builder asks of the level events while it lays a course. Each hook attaches the
// behaviours of a hazard or a prop to an object the builder made; a hook left empty attaches nothing,
// so tools and tests can build bare courses.
#pragma once

#include <functional>
#include <string_view>

namespace eng {
class Object;
}

struct CourseHooks {
  /// A trigger volume under or beside the course (a fall, a bound): entering it fails the run.
  std::function<void(eng::Object& zone)> killZone;
  /// A solid Death-mode obstacle (a collider, perhaps a kinematic body): each hit drains the health bar.
  std::function<void(eng::Object& obstacle)> deathObstacle;
  /// A prop that spins every frame. kind is "RoatateOuter", "RotataionFlag", "rotataion", "TubeRotation"
  /// or "TubeRotation1"; speed (degrees per frame) is used by "RoatateOuter" only.
  std::function<void(eng::Object& prop, std::string_view kind, float speed)> rotator;
};
