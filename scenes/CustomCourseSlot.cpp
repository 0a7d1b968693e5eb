/*
 * Turns a chosen custom run into the mode, level and placement row it plays with. customCourseSlot
 * takes the choice from the engine, loads its file and, if that parses, gets the mode from
 * customSlotOf and the end point from playerCoursePlacement. layPlayerCourse goes through the same
 * placement, so both agree on where a course ends. The script commands check the file and the
 * piece number before they hand a choice to chooseCustomRun.
 */
#include "scenes/CustomCourseSlot.h"

#include <cmath>
#include <cstdlib>

#include <glm/trigonometric.hpp>

#include "editor/CustomProgress.h"
#include "editor/PlayerCourses.h"
#include "engine/core/Engine.h"
#include "engine/core/ScriptRunner.h"
#include "gameplay/LevelPlacement.h"
#include "level/CourseFile.h"
#include "scenes/CourseBuilder.h"

CustomCourseRun customSlotOf(CourseTheme theme) {
  // The first level of the theme's mode: its end point and its mode's parts.
  CustomCourseRun run;
  run.mode = theme == CourseTheme::Death ? GameplayMode::Death : theme == CourseTheme::Impossible ? GameplayMode::Impossible : GameplayMode::Ramps;
  run.level = 0;
  return run;
}

LevelPlacement playerCoursePlacement(const CourseDef& course) {
  // The row starts as a copy of the slot's shipped level. Just its end point and end yaw are
  // replaced below, and the copy leaves the table itself untouched.
  const CustomCourseRun slot = customSlotOf(course.theme);
  LevelPlacement row = levelPlacements(slot.mode)[std::size_t(slot.level)];
  // The pieces before the finish, laid alone, tell where the road ends and which way it runs.
  CourseDef before = course;
  while (!before.pieces.empty() && before.pieces.back().kind == PieceKind::Finish) before.pieces.pop_back();
  // Items do not matter for finding the road's end, so the trial layout goes without them. This
  // works on the copy, and the caller's course keeps its items.
  for (CoursePiece& p : before.pieces) p.items.clear();
  const CoursePose start = courseStartPose();
  eng::Vec3 end = start.position;
  float yaw = start.yaw;
  const CoursePath laid = before.pieces.empty() ? CoursePath{} : layCourse(before, start, {});
  // A course with nothing before its finish, or one that cannot be laid, keeps the start pose as
  // its end, so a row always comes back.
  if (laid.error.empty() && !laid.samples.empty()) {
    const PathSample& last = laid.samples.back();
    end = last.position;
    // Every piece ends level; the heading is the road's on the ground.
    if (std::abs(last.forward.x) + std::abs(last.forward.z) > 1e-4f) yaw = glm::degrees(std::atan2(last.forward.x, last.forward.z));
  }
  // The deck's own length before the end point is added to the lead, so the deck begins
  // kPlayerFinishLead after the last piece. With yaw 0 the end point moves along +z alone.
  row.endpoint = end + yawForward(yaw) * (kPlayerFinishLead + kFinishDeckBefore);
  row.endpointYaw = yaw;
  return row;
}

CoursePath layPlayerCourse(const CourseDef& course) {
  const LevelPlacement row = playerCoursePlacement(course);
  return layCourse(course, courseStartPose(), {row.endpoint, row.endpointYaw});
}

std::optional<CustomCourseSlot> customCourseSlot(eng::Engine& engine) {
  const std::optional<CustomRunChoice> choice = customRunToPlay(engine);
  if (!choice) return std::nullopt;
  CustomCourseSlot slot;
  slot.choice = *choice;
  slot.key = choice->file.stem().string();
  slot.run.bestKey = CustomProgress::bestKey(slot.key);
  slot.run.vehicle = choice->vehicle;
  slot.run.testDrive = choice->testDrive;
  // A file that cannot be read still plays in a slot (its level shows the start deck and says why).
  const CourseParseResult parsed = loadCourseFile(choice->file.string());
  // Without a parsed course the mode, level and placement keep their defaults, while the key,
  // vehicle and test-drive flag are already set.
  if (parsed.course) {
    const CustomCourseRun where = customSlotOf(parsed.course->theme);
    slot.run.mode = where.mode;
    slot.run.level = where.level;
    slot.run.placement = playerCoursePlacement(*parsed.course);
  }
  return slot;
}

void addCustomRunScriptCommands(eng::ScriptRunner& runner) {
  auto command = [](bool testDrive) {
    return [testDrive](eng::ScriptRunner& r, const std::vector<std::string>& a) -> std::optional<std::string> {
      const char* usage = testDrive ? "usage: custom drive FILE|NAME [PIECE] [VEHICLE]" : "usage: custom play FILE|NAME [PIECE]";
      if (a.empty() || a.size() > (testDrive ? 3u : 2u)) return usage;
      CustomRunChoice choice;
      choice.testDrive = testDrive;
      choice.file = a[0];
      // A bare name is one of the player's own courses.
      if (!choice.file.has_parent_path() && choice.file.extension() != ".xml")
        choice.file = playerCourseFolder(r.engine().app().persistentDataPath()) / (a[0] + ".xml");
      // Reads argument i into out and leaves out unchanged on failure. The caller must check that
      // a[i] exists.
      auto number = [&](std::size_t i, int& out) {
        const std::optional<int> v = eng::scriptInteger(a[i]);
        if (!v || *v < 0 || *v > 100000) return false;
        out = *v;
        return true;
      };
      // Piece 0 is the start of the course, and vehicle -1 means that none was given, since
      // number() refuses negatives.
      int piece = 0, vehicle = -1;
      if (a.size() > 1 && !number(1, piece)) return std::string("not a piece number: ") + a[1];
      if (a.size() > 2 && !number(2, vehicle)) return std::string("not a vehicle number: ") + a[2];
      choice.startPiece = std::size_t(piece);
      choice.vehicle = vehicle;
      const CourseParseResult parsed = loadCourseFile(choice.file.string());
      if (!parsed.course) return "cannot play " + choice.file.string() + ": " + parsed.error;
      // Also refuses a course without pieces, as 0 >= 0. a[1] exists only if a piece was given.
      if (choice.startPiece >= parsed.course->pieces.size()) return "the course has no piece " + a[1];
      chooseCustomRun(r.engine(), std::move(choice));
      return std::nullopt;
    };
  };
  runner.addCommand("expect custom", [](eng::ScriptRunner& r, const std::vector<std::string>& a) -> std::optional<std::string> {
    if (a.size() == 1 && a[0] == "none") {
      if (const auto run = customRun(r.engine())) return "expected no custom run, found " + run->file.string();
      return std::nullopt;
    }
    if (a.size() != 2 || a[0] != "best") return "usage: expect custom best KEY|none";
    if (!CustomProgress::bestTime(r.engine().store(), a[1])) return "expected a best time for the course " + a[1] + ", found none";
    return std::nullopt;
  });
  runner.addCommand("custom play", command(false));
  runner.addCommand("custom drive", command(true));
}
