// The desktop settings file: values read back as written, bad values fall back one by one with a
// reason, the progress store is never part of it, and the full-screen choice made in play is kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "app/DesktopSettings.h"
#include "app/DesktopSettingsKeeper.h"
#include "engine/core/Engine.h"

// Covers the desktop settings from text to restart: a saved file loads back equal, each bad value
// is dropped alone with a reason, and DesktopSettingsKeeper carries a full-screen choice over to
// the next engine. The parsing cases work on strings, while the other tests use a temporary folder
// that they clear before and after.
TEST(DesktopSettings, WrittenValuesReadBackAndAMissingFileGivesTheDefaults) {
  const auto dir = std::filesystem::temp_directory_path() / "sd-desktop-settings";
  std::filesystem::remove_all(dir);
  std::vector<std::string> problems;
  // The folder has just been removed, so this is the case of a first start: defaults, and no
  // problem reported.
  EXPECT_EQ(DesktopSettings::load(dir / DesktopSettings::kFileName, problems), DesktopSettings{});
  EXPECT_TRUE(problems.empty());

  const DesktopSettings chosen{.fullscreen = true, .resolutionScale = 0.7f, .masterVolume = 0.35f};
  // Nothing here has created the folder again, so save() has to do it.
  ASSERT_TRUE(chosen.save(dir / DesktopSettings::kFileName));
  EXPECT_EQ(DesktopSettings::load(dir / DesktopSettings::kFileName, problems), chosen);
  EXPECT_TRUE(problems.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.ini.tmp"));
  std::filesystem::remove_all(dir);
}

TEST(DesktopSettings, EachBadValueFallsBackAloneAndSaysWhy) {
  // Fields not named in expected keep their defaults. A scale of 0.1 is reported while the volume
  // of 0.5 beside it still counts; "0.2x" is refused whole instead of being read as 0.2, and a
  // volume of 0 is valid.
  struct Case {
    const char* text;
    DesktopSettings expected;
    const char* problem;  // nullptr: none
  } cases[] = {
      {"[display]\nfullscreen = yes\nresolution_scale = 0.5\n", {.resolutionScale = 0.5f}, "display.fullscreen"},
      {"[display]\nresolution_scale = 0.1\n[sound]\nmaster_volume = 0.5\n", {.masterVolume = 0.5f}, "display.resolution_scale"},
      {"[display]\nresolution_scale = nan\n", {}, "display.resolution_scale"},
      {"[sound]\nmaster_volume = 1.5\n[display]\nfullscreen = 1\n", {.fullscreen = true}, "sound.master_volume"},
      {"[sound]\nmaster_volume = 0.2x\n", {}, "sound.master_volume"},
      {"[sound]\nmaster_volume = 0\n", {.masterVolume = 0}, nullptr},
      {"garbage without sections\n", {}, nullptr},
  };
  for (const Case& c : cases) {
    // A fresh list for each case, so a size of 1 means this text alone gave exactly one problem.
    std::vector<std::string> problems;
    EXPECT_EQ(DesktopSettings::parse(c.text, problems), c.expected) << c.text;
    if (c.problem) {
      ASSERT_EQ(problems.size(), 1u) << c.text;
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    } else {
      EXPECT_TRUE(problems.empty()) << c.text;
    }
  }
}

TEST(DesktopSettingsKeeper, TheFullScreenChoiceIsKeptForTheNextStart) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("sd-settings-keeper-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / DesktopSettings::kFileName;
  const DesktopSettings chosen{.fullscreen = false, .resolutionScale = 0.6f, .masterVolume = 0.4f};
  ASSERT_TRUE(chosen.save(file));
  auto keeperAt = [&](eng::Engine& engine) -> DesktopSettingsKeeper& {
    // The path has to be set before load(), which reads the file from there.
    engine.app().setPersistentDataPath(dir);
    auto& keeper = engine.module<DesktopSettingsKeeper>();
    keeper.load();
    return keeper;
  };
  {
    eng::Engine engine;
    DesktopSettingsKeeper& keeper = keeperAt(engine);
    // Removed after loading, so that the file's existence shows whether the keeper wrote. It also
    // means the 0.6 and 0.4 expected below can only come from the keeper's memory.
    std::filesystem::remove(file);
    keeper.keepFullscreen(false);
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing changed, nothing written";
    keeper.keepFullscreen(true);  // F11
  }
  std::vector<std::string> problems;
  DesktopSettings expected = chosen;
  expected.fullscreen = true;
  EXPECT_EQ(DesktopSettings::load(file, problems), expected) << "the other settings stay as they were";
  {
    // The first engine ended with its block, so this one can know the choice only from the file.
    eng::Engine engine;
    DesktopSettingsKeeper& keeper = keeperAt(engine);
    EXPECT_TRUE(keeper.settings().fullscreen) << "the next start opens full screen";
    keeper.keepFullscreen(false);
  }
  // Switching back to windowed must be written as well, not just the change to full screen.
  EXPECT_FALSE(DesktopSettings::load(file, problems).fullscreen);
  EXPECT_TRUE(problems.empty());
  std::filesystem::remove_all(dir);
}
