#include "editor/PlayerCourses.h"

std::filesystem::path playerCourseFolder(const std::filesystem::path& dataFolder) { return dataFolder / "courses"; }
std::string safeCourseFileName(std::string_view) { return "course"; }
std::vector<PlayerCourseEntry> listPlayerCourses(const std::filesystem::path&) { return {}; }
SaveOutcome savePlayerCourse(const std::filesystem::path&, const CourseDocument&) { return {false, {}, "not yet"}; }
SaveOutcome savePlayerCourseAs(const std::filesystem::path&, const CourseDocument&, const std::filesystem::path&) {
  return {false, {}, "not yet"};
}
ImportOutcome importCourseFile(const std::filesystem::path&, const std::filesystem::path&) { return {false, {}, "not yet"}; }
