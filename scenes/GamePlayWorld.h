// The 3D side of "GamePlay": the level objects of every mode, the shared end point, base and boundary
// objects, the showroom stand and the two cameras.
#pragma once

#include <vector>

#include "scenes/CustomCourseSlot.h"

#include "engine/core/Math.h"
#include "scenes/CourseHooks.h"

namespace eng {
class Object;
class Scene;
}  // namespace eng

/// Where every run starts and the showroom stand stands.
inline constexpr eng::Vec3 kSpawnPoint{0, 40, 0};

struct GamePlayWorld {
  std::vector<eng::Object*> levels, levels2, levels3;
  eng::Object* Endpoint = nullptr;
  eng::Object* bbase = nullptr;
  eng::Object* boundery = nullptr;
  eng::Object* carscam = nullptr;
  eng::Object* drivecam = nullptr;
};

/// hooks give the courses' hazards and props their behaviours (empty hooks lay bare courses).
/// A custom slot puts the player's course in the place of that level's own.
GamePlayWorld buildGamePlayWorld(eng::Scene& scene, const CourseHooks& hooks = {}, const std::optional<CustomCourseSlot>& custom = {});
/// The ground the controller's own object carries (it doubles as a base for some levels).
void addControllerGround(eng::Scene& scene, eng::Object* controller);
