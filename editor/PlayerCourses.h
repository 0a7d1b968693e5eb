// The player's own courses: courses/NAME.xml in the player's data folder, in the shipped format, never
// in the shipped data.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/CourseDocument.h"

namespace eng {
class PreferencesStore;
}

/// The folder player courses live in, under the player's data folder. Saving and importing refuse a data
/// folder that is the game's shipped one (it holds game.ini): the shipped courses are never written.
std::filesystem::path playerCourseFolder(const std::filesystem::path& dataFolder);
/// A name reduced to a file name of lower-case letters, digits and underscores: "My Loop!" is
/// "my_loop". Never empty (a name that reduces to nothing is "course"), no dots or slashes, and never a
/// name a system reserves.
std::string safeCourseFileName(std::string_view name);

struct PlayerCourseEntry {
  /// The course's own name, from inside the file (the file's name when it cannot be read).
  std::string name;
  std::filesystem::path file;
  /// The file stem, the key its progress is kept under.
  std::string key;
  /// The loader's message when the file is damaged (it is still listed, to be opened and mended).
  std::string error;
  /// From the store, when one is given: the best finish, and whether CHECK proved the file as it is.
  std::optional<float> best;
  bool proven = false;
};
/// Every courses/*.xml of the player's, sorted by file name; with a store, each one's progress too.
std::vector<PlayerCourseEntry> listPlayerCourses(const std::filesystem::path& dataFolder,
                                                 const eng::PreferencesStore* store = nullptr);

struct SaveOutcome {
  bool ok = false;
  std::filesystem::path file;
  std::string error;
};
/// Where a new course of this name goes: courses/<safe name>.xml, or <safe name>_2.xml and on when that is
/// taken (a course of another name may reduce to the same file name).
std::filesystem::path freePlayerCourseFile(const std::filesystem::path& dataFolder, std::string_view name);
/// Writes the document durably as a new course (freePlayerCourseFile): no course already there is replaced.
SaveOutcome savePlayerCourse(const std::filesystem::path& dataFolder, const CourseDocument& document);
/// Writes the document durably over file (the course's own, once it has one), which must be NAME.xml
/// right in the player's course folder.
SaveOutcome savePlayerCourseAs(const std::filesystem::path& dataFolder, const CourseDocument& document,
                               const std::filesystem::path& file);

struct ImportOutcome {
  bool ok = false;
  std::filesystem::path file;
  /// "FILE:LINE: why" from the loader, or what else went wrong.
  std::string error;
};
/// Copies a course file in once the loader has accepted it, as a new course (freePlayerCourseFile).
ImportOutcome importCourseFile(const std::filesystem::path& dataFolder, const std::filesystem::path& file);
