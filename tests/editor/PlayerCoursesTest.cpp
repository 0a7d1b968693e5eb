// Player course files: safe names, saving and listing, import only of what the loader accepts and never
// over a course already there, and custom progress under keys of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/CustomProgress.h"
#include "editor/PlayerCourses.h"
#include "engine/core/PreferencesStore.h"

namespace {

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    path = std::filesystem::temp_directory_path() / ("sd_player_courses_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
};

void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PlayerCourses, NamesAreReducedToSafeFileNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"My Loop!", "my_loop"}, {"", "course"},         {".", "course"},       {"..", "course"},
      {"a/b", "a_b"},          {"../../etc/passwd", "etc_passwd"}, {"CON", "con_course"}, {"lpt1", "lpt1_course"},
      {"Ünïcödé 2", "n_c_d_2"}, {"日本", "course"},     {"  Jump  Jump ", "jump_jump"}, {"a\\b:c*?", "a_b_c"},
  };
  for (const auto& [name, file] : cases) EXPECT_EQ(safeCourseFileName(name), file) << name;
  EXPECT_LE(safeCourseFileName(std::string(500, 'x')).size(), 48u);
}

TEST(PlayerCourses, SaveListAndImport) {
  TempFolder data;
  CourseDocument d = CourseDocument::blank("My Loop!");
  const SaveOutcome saved = savePlayerCourse(data.path, d);
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(saved.file, data.path / "courses" / "my_loop.xml");
  EXPECT_EQ(read(saved.file), d.text());
  EXPECT_FALSE(savePlayerCourseAs(data.path, d, data.path / "elsewhere.xml").ok);
  EXPECT_FALSE(savePlayerCourseAs(data.path, d, data.path / "courses" / ".." / "x.xml").ok);
  EXPECT_FALSE(savePlayerCourseAs(data.path, d, "../x.xml").ok);
  EXPECT_TRUE(savePlayerCourseAs(data.path, d, "second.xml").ok);

  // An import named like a course already there gets a file of its own.
  const std::filesystem::path shared = data.path / "shared.xml";
  write(shared, "<course name=\"My Loop!\">\n  <straight length=\"40\"/>\n  <finish/>\n</course>\n");
  const ImportOutcome in = importCourseFile(data.path, shared);
  ASSERT_TRUE(in.ok) << in.error;
  EXPECT_EQ(in.file.filename(), "my_loop_2.xml");
  EXPECT_EQ(read(in.file), read(shared));
  EXPECT_EQ(read(saved.file), d.text());

  // A damaged file is refused with the loader's message and nothing is written.
  write(shared, "<course name=\"Broken\">\n  <straight/>\n  <finish/>\n</course>\n");
  const ImportOutcome bad = importCourseFile(data.path, shared);
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.error, shared.string() + ":2: <straight> needs attribute 'length'");
  EXPECT_FALSE(importCourseFile(data.path, data.path / "missing.xml").ok);
  write(data.path / "courses" / "damaged.xml", "<course");

  const std::vector<PlayerCourseEntry> list = listPlayerCourses(data.path);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].key, "damaged");
  EXPECT_NE(list[0].error, "");
  EXPECT_EQ(list[1].key, "my_loop");
  EXPECT_EQ(list[1].name, "My Loop!");
  EXPECT_EQ(list[2].key, "my_loop_2");
  EXPECT_EQ(list[3].key, "second");
}

TEST(CustomProgress, FinishesKeepTheBestTimeAndLeaveTheModesAlone) {
  eng::PreferencesStore store;
  store.setInt("mode", 2);
  store.setInt("level_number", 5);
  EXPECT_FALSE(CustomProgress::bestTime(store, "my_loop"));
  EXPECT_TRUE(CustomProgress::reportFinish(store, "my_loop", 60));
  EXPECT_FALSE(CustomProgress::reportFinish(store, "my_loop", 61));
  EXPECT_TRUE(CustomProgress::reportFinish(store, "my_loop", 55.5f));
  EXPECT_FALSE(CustomProgress::reportFinish(store, "my_loop", 0));
  EXPECT_FLOAT_EQ(*CustomProgress::bestTime(store, "my_loop"), 55.5f);
  EXPECT_EQ(CustomProgress::finishes(store, "my_loop"), 4);
  EXPECT_FALSE(CustomProgress::bestTime(store, "other"));
  CustomProgress::setProven(store, "my_loop", true);
  EXPECT_TRUE(CustomProgress::proven(store, "my_loop"));
  EXPECT_FALSE(CustomProgress::proven(store, "other"));
  EXPECT_EQ(store.getInt("mode"), 2);
  EXPECT_EQ(store.getInt("level_number"), 5);
  for (const auto& [key, value] : store.values())
    EXPECT_TRUE(key == "mode" || key == "level_number" || key.starts_with("custom_")) << key;
}

}  // namespace
