/*
 * Turns course names into files in the player's course folder, and lists, writes and imports the
 * files there. Saving and importing first settle a target path and then hand the text to
 * writeCourse, the one place that refuses the shipped data folder and does the durable write. New
 * courses and imports get their path from freePlayerCourseFile, while savePlayerCourseAs is meant
 * to replace a file and so checks the path it is given. Progress is looked up by file stem, so a
 * renamed file is looked up under another key. Failures to read, parse or write come back as
 * messages in the results.
 */
#include "editor/PlayerCourses.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "editor/CustomProgress.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/DurableFileWriter.h"
#include "level/CourseFile.h"

namespace {

// Tested after each character is added, and one pass may add an underscore and a letter together,
// so a reduced name can reach 49: 47 characters, then "_x".
constexpr std::size_t kMaxFileNameLength = 48;

// Names some systems keep for devices, whatever the extension (a course shared to such a system must
// still open there).
bool reserved(std::string_view stem) {
  // The comparison is with lower case only; safeCourseFileName has already lowered the name.
  static constexpr std::array<std::string_view, 4> plain = {"con", "prn", "aux", "nul"};
  if (std::find(plain.begin(), plain.end(), stem) != plain.end()) return true;
  // Matches com1 to com9 and lpt1 to lpt9; com0 and com10 are ordinary names.
  return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '1' && stem[3] <= '9';
}

// True only for a file directly in the folder, not in a subfolder. Both paths have links and ".."
// resolved first, and weakly_canonical allows a file that does not exist yet. A path that cannot
// be resolved counts as outside.
bool insideFolder(const std::filesystem::path& file, const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::path f = std::filesystem::weakly_canonical(file, ec);
  if (ec) return false;
  const std::filesystem::path d = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return false;
  return f.parent_path() == d;
}

SaveOutcome writeCourse(const std::filesystem::path& folder, const std::filesystem::path& file, const std::string& text) {
  SaveOutcome out;
  out.file = file;
  std::error_code ec;
  // The folder passed in is the data folder's "courses", so its parent is the data folder itself.
  // The test precedes create_directories so that a refusal leaves no empty folder behind.
  if (std::filesystem::exists(folder.parent_path() / "game.ini", ec)) {
    out.error = folder.parent_path().string() + " is the game's own data folder; player courses are not written there";
    return out;
  }
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    out.error = "cannot make " + folder.string() + ": " + ec.message();
    return out;
  }
  // Cleared so that an error left by some earlier call is not given as the reason; if it is still
  // 0 after a failure, the message names only the file.
  errno = 0;
  if (!eng::DurableFileWriter::writeDurably(file, text)) {
    out.error = "cannot write " + file.string() + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return out;
  }
  out.ok = true;
  return out;
}

}  // namespace

std::filesystem::path playerCourseFolder(const std::filesystem::path& dataFolder) { return dataFolder / "courses"; }

// Other characters only set gap, and the underscore is written when the next letter or digit
// arrives. Runs therefore shrink to one underscore, with none at either end: "--Big  Hill 2!"
// gives "big_hill_2". Bytes outside ASCII count as gaps too.
std::string safeCourseFileName(std::string_view name) {
  std::string out;
  bool gap = false;
  for (const char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) {
      if (gap && !out.empty()) out += '_';
      out += char(u);
      gap = false;
    } else if (u >= 'A' && u <= 'Z') {
      if (gap && !out.empty()) out += '_';
      out += char(u - 'A' + 'a');
      gap = false;
    } else {
      gap = true;
    }
    if (out.size() >= kMaxFileNameLength) break;
  }
  if (out.empty()) return "course";
  // "Con" becomes "con_course".
  if (reserved(out)) out += "_course";
  return out;
}

std::vector<PlayerCourseEntry> listPlayerCourses(const std::filesystem::path& dataFolder, const eng::PreferencesStore* store) {
  std::vector<PlayerCourseEntry> out;
  std::error_code ec;
  const std::filesystem::path folder = playerCourseFolder(dataFolder);
  // A missing folder sets ec, which ends the loop before it starts and gives an empty list.
  std::filesystem::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& file = it->path();
    std::error_code kind;
    // The extension must match in case, so "A.XML" is passed over. The separate error code keeps
    // one entry that cannot be examined from ending the whole listing, which stops on ec.
    if (file.extension() != ".xml" || !it->is_regular_file(kind)) continue;
    PlayerCourseEntry entry;
    entry.file = file;
    entry.key = file.stem().string();
    const eng::FileReadResult read = eng::readBoundedFile(file, eng::FileCaps::kCourse);
    const CourseParseResult parsed =
        read ? parseCourse(*read.bytes, file.string()) : CourseParseResult{std::nullopt, file.string() + ":0: " + read.message};
    if (parsed.course) {
      entry.name = parsed.course->name;
    } else {
      entry.name = entry.key;
      entry.error = parsed.error;
    }
    if (store) {
      entry.best = CustomProgress::bestTime(*store, entry.key);
      // A parsed course implies the file was read, so the bytes are dereferenced only when they
      // exist.
      entry.proven = parsed.course && CustomProgress::proven(*store, entry.key, *read.bytes);
    }
    out.push_back(std::move(entry));
  }
  // Directory iteration has no set order.
  std::sort(out.begin(), out.end(), [](const PlayerCourseEntry& a, const PlayerCourseEntry& b) { return a.file < b.file; });
  return out;
}

// With my_loop.xml and my_loop_2.xml present, "My Loop" gets my_loop_3.xml. Numbering starts at 2,
// the plain name being the first.
std::filesystem::path freePlayerCourseFile(const std::filesystem::path& dataFolder, std::string_view name) {
  const std::filesystem::path folder = playerCourseFolder(dataFolder);
  const std::string stem = safeCourseFileName(name);
  std::filesystem::path target = folder / (stem + ".xml");
  std::error_code ec;
  // A folder that cannot be looked into gives the plain name; writing there then says why.
  for (int n = 2; n < 100000 && std::filesystem::exists(target, ec) && !ec; ++n) target = folder / (stem + "_" + std::to_string(n) + ".xml");
  return target;
}

SaveOutcome savePlayerCourse(const std::filesystem::path& dataFolder, const CourseDocument& document) {
  return writeCourse(playerCourseFolder(dataFolder), freePlayerCourseFile(dataFolder, document.name()), document.text());
}

SaveOutcome savePlayerCourseAs(const std::filesystem::path& dataFolder, const CourseDocument& document,
                               const std::filesystem::path& file) {
  const std::filesystem::path folder = playerCourseFolder(dataFolder);
  const std::string stem = file.stem().string();
  // The stem must already be in reduced form: "my_loop" passes, "My Loop" does not. The first
  // folder test resolves the final target, so a link of that name leading elsewhere is refused.
  // The second applies only when the caller gave a directory; a bare "my_loop.xml" is taken as a
  // file in the course folder.
  if (file.extension() != ".xml" || safeCourseFileName(stem) != stem || !insideFolder(folder / file.filename(), folder) ||
      (file.has_parent_path() && !insideFolder(file, folder)))
    return {false, file, file.string() + ": a player course is saved only as courses/NAME.xml in the player's folder"};
  return writeCourse(folder, folder / file.filename(), document.text());
}

ImportOutcome importCourseFile(const std::filesystem::path& dataFolder, const std::filesystem::path& file) {
  ImportOutcome out;
  const eng::FileReadResult read = eng::readBoundedFile(file, eng::FileCaps::kCourse);
  if (!read) {
    out.error = file.string() + ":0: " + read.message;
    return out;
  }
  const CourseParseResult parsed = parseCourse(*read.bytes, file.string());
  if (!parsed.course) {
    out.error = parsed.error;
    return out;
  }
  // The course's own name decides the file; a course already there keeps its file.
  const std::filesystem::path folder = playerCourseFolder(dataFolder);
  const std::filesystem::path target = freePlayerCourseFile(dataFolder, parsed.course->name);
  // The bytes go in exactly as read; parsing only accepts the file and supplies the name.
  const SaveOutcome saved = writeCourse(folder, target, *read.bytes);
  out.ok = saved.ok;
  out.file = saved.file;
  out.error = saved.error;
  return out;
}
