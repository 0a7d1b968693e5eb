// Turns course files into level content: reads and lays out each level's course when the scene is
// built (cheap), and makes its geometry, colliders, zones, hazards and pickups the first time the level
// is active, so the 34 levels not being played cost nothing.
#pragma once

#include "scenes/StuntViewpoint.h"

#include <filesystem>
#include <string>

#include "gameplay/LevelPlacement.h"
#include "level/CoursePath.h"
#include "progress/GameplayMode.h"
#include "scenes/CourseHooks.h"

namespace eng {
class Engine;
class Object;
class Scene;
}  // namespace eng

class CourseTrack;

/// Where the start deck ends and every course begins: the spawn's deck runs out 50 m ahead of it.
CoursePose courseStartPose();


/// The file of level n of a mode, e.g. data/courses/ramps_00.xml.
std::filesystem::path courseFile(const std::filesystem::path& dataFolder, GameplayMode mode, int level);

/// Reads and lays out the course of level n onto its level object, and arms the build of its geometry.
/// A bad file is logged with its line and leaves the level with its start deck only (marked broken).
CourseTrack* attachCourse(eng::Scene& scene, eng::Object& level, GameplayMode mode, int n, const LevelPlacement& row,
                          const CourseHooks& hooks);

/// The same with a player's course file in the place of the level's own.
CourseTrack* attachCourseFile(eng::Scene& scene, eng::Object& level, const std::filesystem::path& file, const LevelPlacement& row,
                              const CourseHooks& hooks);

/// Queues every course to be read and laid out in the frames before the gameplay scene is first built
/// (the scene reads each course once per process).
void prepareCourses(eng::Engine& engine);

/// Queues the triangle trees of level n's course colliders to be built over the next frames (the menu's
/// loading screen), so that the level's first activation in the gameplay scene finds them made.
void prepareCourseTrees(eng::Engine& engine, GameplayMode mode, int n);

/// Makes the geometry of a laid-out course under level (the lazy build above calls it).
void buildCourseGeometry(eng::Scene& scene, eng::Object& level, const CourseDef& course, const CoursePath& path,
                         const CourseHooks& hooks);
