// Player course files: safe names, saving and listing, import only of what the loader accepts and never
// over a course already there, never into the shipped data, and custom progress under keys of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <iterator>

#include "editor/CustomProgress.h"
#include "editor/PlayerCourses.h"
#include "engine/core/PreferencesStore.h"

namespace {

// Saves, imports and lists course files in a scratch folder, then reads the bytes back to see what
// was really written. The tests that touch files own a TempFolder, whose constructor makes an
// empty folder and whose destructor removes it with all it holds. The progress checks work on a
// PreferencesStore instead, under keys made from the course's file name without its extension.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    // The process id keeps parallel runs apart and the test name keeps tests of one run apart.
    // current_test_info() is null outside a running test, so a TempFolder has to be made inside a
    // test body.
    path = std::filesystem::temp_directory_path() / ("sd_player_courses_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run that was killed may have left files under a reused process id. They would
    // shift the list counts and the _2 and _3 suffixes checked below.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
};

// The temporary stream closes at the end of the statement, so the bytes can be read back at once.
// It makes no folders: the parent must already exist.
void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PlayerCourses, NamesAreReducedToSafeFileNames) {
  // A run of other characters becomes one underscore, and none is left at either end: "a\b:c*?"
  // gives a_b_c. Names with nothing usable fall back to "course", and the device names CON and
  // lpt1 get a suffix.
  const std::pair<const char*, const char*> cases[] = {
      {"My Loop!", "my_loop"}, {"", "course"},         {".", "course"},       {"..", "course"},
      {"a/b", "a_b"},          {"../../etc/passwd", "etc_passwd"}, {"CON", "con_course"}, {"lpt1", "lpt1_course"},
      {"Ünïcödé 2", "n_c_d_2"}, {"日本", "course"},     {"  Jump  Jump ", "jump_jump"}, {"a\\b:c*?", "a_b_c"},
  };
  for (const auto& [name, file] : cases) EXPECT_EQ(safeCourseFileName(name), file) << name;
  EXPECT_LE(safeCourseFileName(std::string(500, 'x')).size(), 48u);
}

// One scenario in which each step builds on the files left by those before it, so moving a save or
// an import changes the suffixes and the final list.
TEST(PlayerCourses, SaveListAndImport) {
  TempFolder data;
  CourseDocument d = CourseDocument::blank("My Loop!");
  const SaveOutcome saved = savePlayerCourse(data.path, d);
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(saved.file, data.path / "courses" / "my_loop.xml");
  EXPECT_EQ(read(saved.file), d.text());
  EXPECT_FALSE(savePlayerCourseAs(data.path, d, data.path / "elsewhere.xml").ok);
  // This path begins with the courses folder but leaves it again through "..", so comparing the
  // start of the path would not be enough.
  EXPECT_FALSE(savePlayerCourseAs(data.path, d, data.path / "courses" / ".." / "x.xml").ok);
  EXPECT_FALSE(savePlayerCourseAs(data.path, d, "../x.xml").ok);
  EXPECT_TRUE(savePlayerCourseAs(data.path, d, "second.xml").ok);

  // A new course or an import named like a course already there gets a file of its own.
  const SaveOutcome again = savePlayerCourse(data.path, CourseDocument::blank("my loop"));
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(again.file.filename(), "my_loop_2.xml");
  EXPECT_EQ(read(saved.file), d.text());
  // Saving to a named file replaces it in place: the title becomes "Changed" while the file stays
  // my_loop_2.xml.
  ASSERT_TRUE(savePlayerCourseAs(data.path, CourseDocument::blank("Changed"), again.file).ok);
  EXPECT_NE(read(again.file).find("Changed"), std::string::npos);
  const std::filesystem::path shared = data.path / "shared.xml";
  write(shared, "<course name=\"My Loop!\">\n  <straight length=\"40\"/>\n  <finish/>\n</course>\n");
  const ImportOutcome in = importCourseFile(data.path, shared);
  ASSERT_TRUE(in.ok) << in.error;
  // The suffix goes by the file names taken, not by titles: my_loop_2.xml still counts although
  // its course is now called "Changed".
  EXPECT_EQ(in.file.filename(), "my_loop_3.xml");
  EXPECT_EQ(read(in.file), read(shared));
  EXPECT_EQ(read(saved.file), d.text());

  // A damaged file is refused with the loader's message and nothing is written.
  write(shared, "<course name=\"Broken\">\n  <straight/>\n  <finish/>\n</course>\n");
  const ImportOutcome bad = importCourseFile(data.path, shared);
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.error, shared.string() + ":2: <straight> needs attribute 'length'");
  EXPECT_FALSE(importCourseFile(data.path, data.path / "missing.xml").ok);
  // Written straight into the folder, past the import check, so that the list has an unreadable
  // course to report.
  write(data.path / "courses" / "damaged.xml", "<course");

  eng::PreferencesStore store;
  store.setFloat(CustomProgress::bestKey("my_loop"), 61.5f);
  CustomProgress::setProven(store, "my_loop", d.text());
  // The proof is stored for a text that differs from the saved second.xml, so the list must not
  // show that course as proven.
  CustomProgress::setProven(store, "second", "an older text");
  const std::vector<PlayerCourseEntry> list = listPlayerCourses(data.path, &store);
  // The five are damaged, my_loop, my_loop_2, my_loop_3 and second, in that order. A sixth would
  // mean that a refused save or import had left a file.
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[1].best, 61.5f);
  EXPECT_TRUE(list[1].proven);
  EXPECT_FALSE(list[4].proven) << "proven before its last save";
  EXPECT_FALSE(list[4].best);
  EXPECT_EQ(list[0].key, "damaged");
  EXPECT_NE(list[0].error, "");
  EXPECT_EQ(list[1].key, "my_loop");
  EXPECT_EQ(list[1].name, "My Loop!");
  EXPECT_EQ(list[2].name, "Changed");
  EXPECT_EQ(list[3].key, "my_loop_3");
  EXPECT_EQ(list[4].key, "second");
}

TEST(PlayerCourses, TheShippedDataFolderIsNeverWritten) {
  TempFolder data;
  write(data.path / "game.ini", "");
  std::filesystem::create_directories(data.path / "courses");
  const std::filesystem::path shipped = data.path / "courses" / "ramps_00.xml";
  write(shipped, "<course name=\"Ramps\"><finish/></course>");
  // "Ramps" would not clash with ramps_00.xml, so the refusal concerns the folder as a whole and
  // not one file name.
  EXPECT_FALSE(savePlayerCourse(data.path, CourseDocument::blank("Ramps")).ok);
  EXPECT_FALSE(savePlayerCourseAs(data.path, CourseDocument::blank("Mine"), shipped).ok);
  EXPECT_FALSE(importCourseFile(data.path, shipped).ok);
  EXPECT_EQ(read(shipped), "<course name=\"Ramps\"><finish/></course>");
  // Counting the entries also catches a new or half-written file left beside the untouched one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path / "courses"), {}), 1);
}

TEST(CustomProgress, BestTimesAreSoundAndAProofHoldsForTheTextProven) {
  eng::PreferencesStore store;
  EXPECT_FALSE(CustomProgress::bestTime(store, "my_loop"));
  for (float bad : {-3.0f, 0.0f, std::nanf(""), 1e30f}) {
    store.setFloat(CustomProgress::bestKey("my_loop"), bad);
    EXPECT_FALSE(CustomProgress::bestTime(store, "my_loop")) << bad;
  }
  // The key is spelled out here instead of built with bestKey, which pins its stored form: another
  // prefix would lose times already saved.
  store.setFloat("custom_best.my_loop", 55.5f);
  EXPECT_FLOAT_EQ(*CustomProgress::bestTime(store, "my_loop"), 55.5f);
  EXPECT_FALSE(CustomProgress::bestTime(store, "other"));

  const std::string text = CourseDocument::blank("My Loop").text();
  EXPECT_FALSE(CustomProgress::proven(store, "my_loop", text));
  CustomProgress::setProven(store, "my_loop", text);
  EXPECT_TRUE(CustomProgress::proven(store, "my_loop", text));
  // A single added space is enough to void the proof.
  EXPECT_FALSE(CustomProgress::proven(store, "my_loop", text + " "));
  EXPECT_FALSE(CustomProgress::proven(store, "other", text));
}

}  // namespace
