// Where a player's course plays in the gameplay scene: in the place of a shipped level, the first of the
// mode its theme names (its mode's parts such as Death's health bar, its base and bound), so the scene
// is built as for any level and only that level's course and end point differ.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "editor/CustomRun.h"
#include "gameplay/LevelPlacement.h"
#include "gameplay/MAPlayUI.h"
#include "level/CourseFile.h"
#include "level/CoursePath.h"

namespace eng {
class Engine;
class ScriptRunner;
}  // namespace eng

struct CustomCourseSlot {
  /// The slot and what the gameplay controller needs of the run.
  CustomCourseRun run;
  CustomRunChoice choice;
  /// The file stem: the key its progress is kept under.
  std::string key;
};

/// The slot of the custom run in force, or nothing (the shipped level the store names plays).
std::optional<CustomCourseSlot> customCourseSlot(eng::Engine& engine);

/// The level a course of this theme plays in the place of.
CustomCourseRun customSlotOf(CourseTheme theme);
/// How far the finish deck starts after a player's course's last piece: a short straight run to settle.
inline constexpr float kPlayerFinishLead = 30;
/// Where a player's course ends: its own end point, a short straight run after its last piece, at the
/// height and on the heading that piece ends with; the rest of the slot's row (base, bound) stays.
LevelPlacement playerCoursePlacement(const CourseDef& course);
/// A player's course laid out exactly as the gameplay scene lays it in its slot (from the start deck to
/// its own end point): for the editor's view, and to say before a drive what cannot be laid (the path's
/// error, "line N: ...").
CoursePath layPlayerCourse(const CourseDef& course);

/// `custom play FILE [PIECE]`: the next gameplay scene plays that course file (a path, or the name of
/// one of the player's courses), from the piece given; `custom drive FILE [PIECE] [VEHICLE]` the same
/// as the editor's test drive; `expect custom best KEY`: that course has a best
/// time; `expect custom none`: no custom run is in force.
void addCustomRunScriptCommands(eng::ScriptRunner& runner);
