// Which data folder the program picks, from a fake file tree: the order matters when a developer's
// build tree and an installed copy are both on the machine.
#include <gtest/gtest.h>

#include <fstream>

#include "app/DataLocation.h"

namespace fs = std::filesystem;

namespace {
// Checks which folder findData() picks by building a small tree of candidate folders under the
// system's temporary folder. SetUp() creates the folders empty and points places at them; a test
// then sets the executable, marks some folders with ship() and compares the result with at().
// Since the folders exist in any case, it is game.ini that makes one count as data.
class DataLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path so that tests do not share a tree; remove_all() then
    // clears what an interrupted run left behind.
    root = fs::temp_directory_path() / ("sd-data-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    for (const char* dir : {"src/data", "src/build/app", "prefix/bin", "prefix/share/stuntdrive", "xdg1/stuntdrive",
                            "xdg2/stuntdrive", "moved/bin", "moved/share/stuntdrive", "empty"})
      fs::create_directories(root / dir);
    places.sourceData = root / "src/data";
    places.buildTree = root / "src/build";
    places.installedRelative = "../share/stuntdrive";
    places.installedAbsolute = root / "prefix/share/stuntdrive";
    // The relative entry in the middle is there to be ignored; the last test checks that it is
    // never reported as searched.
    places.xdgDataDirs = (root / "xdg1").string() + ":relative/dir:" + (root / "xdg2").string();
  }
  void TearDown() override { fs::remove_all(root); }
  void ship(const char* dir) { std::ofstream(root / dir / "game.ini") << "[store]\n"; }
  // Paths compare by their text, so the expected one is normalised:
  // "moved/bin/../share/stuntdrive" and "moved/share/stuntdrive" would otherwise differ.
  fs::path at(const char* dir) { return (root / dir).lexically_normal(); }

  fs::path root;
  DataPlaces places;
};
}  // namespace

TEST_F(DataLocationTest, AProgramFindsTheDataThatBelongsToItFirst) {
  struct Case {
    const char* program;
    const char* expected;
  } cases[] = {
      // A build-tree program prefers the source data over an installed copy.
      {"src/build/app/stuntdrive", "src/data"},
      // An installed program finds its own data first, even when its prefix moved.
      {"moved/bin/stuntdrive", "moved/share/stuntdrive"},
  };
  // All four folders hold data at once, so only the order of the search can decide.
  for (const char* dir : {"src/data", "prefix/share/stuntdrive", "moved/share/stuntdrive", "xdg1/stuntdrive"}) ship(dir);
  for (const Case& c : cases) {
    places.executable = root / c.program;
    EXPECT_EQ(findData(places).found, at(c.expected)) << c.program;
  }
}

TEST_F(DataLocationTest, FallsBackThroughPrefixThenXdgDirsButNeverToTheSourceTreeOfAnInstalledProgram) {
  // This program lies outside the build tree, and ../share/stuntdrive from here does not exist, so
  // neither of the first choices can apply.
  places.executable = root / "empty/stuntdrive";
  struct Case {
    std::vector<const char*> shipped;
    const char* expected;  // nullptr: nothing found
  } cases[] = {
      {{"prefix/share/stuntdrive", "xdg1/stuntdrive"}, "prefix/share/stuntdrive"},
      {{"xdg2/stuntdrive", "src/data"}, "xdg2/stuntdrive"},
      {{"xdg1/stuntdrive", "xdg2/stuntdrive"}, "xdg1/stuntdrive"},
      {{"src/data"}, nullptr},
  };
  for (const Case& c : cases) {
    // The cases share one tree, so the marks of the case before have to go first.
    for (const char* dir : {"prefix/share/stuntdrive", "xdg1/stuntdrive", "xdg2/stuntdrive", "src/data"})
      fs::remove(root / dir / "game.ini");
    for (const char* dir : c.shipped) ship(dir);
    const auto found = findData(places).found;
    // The message after EXPECT_FALSE is evaluated only on failure, when found does hold a path to
    // print.
    if (c.expected) EXPECT_EQ(found, at(c.expected)) << c.expected;
    else EXPECT_FALSE(found) << *found;
  }
}

TEST_F(DataLocationTest, AnOverrideIsTheOnlyPlaceTriedAndAFailureSaysWhereItLooked) {
  ship("src/data");
  places.executable = root / "src/build/app/stuntdrive";
  // The override names a folder without game.ini while src/data has one this program would
  // otherwise find, so a fallback would show up as a success.
  places.overrideDir = (root / "empty").string();
  DataSearch search = findData(places);
  EXPECT_FALSE(search.found);
  ASSERT_EQ(search.looked.size(), 1u);

  places.overrideDir.reset();
  // src/data still holds game.ini but is no longer among the places, so every candidate now fails
  // and must be named.
  places.sourceData = root / "nowhere/x";
  search = findData(places);
  EXPECT_FALSE(search.found);
  const std::string message = describeSearch(search);
  for (const char* dir : {"prefix/share/stuntdrive", "xdg1/stuntdrive", "xdg2/stuntdrive", "nowhere/x"})
    EXPECT_NE(message.find(at(dir).string()), std::string::npos) << dir;
  EXPECT_EQ(message.find("relative/dir"), std::string::npos) << "relative XDG entries are not searched";
}
