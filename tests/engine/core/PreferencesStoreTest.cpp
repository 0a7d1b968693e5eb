// The preferences store: zero values, persistence, kill-safety and recovery from damaged files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/PreferencesStore.h"

namespace fs = std::filesystem;
using eng::PreferencesStore;

namespace {
struct StoreFiles : ::testing::Test {
  fs::path dir;
  fs::path file;
  void SetUp() override {
    char tmpl[] = "/tmp/sd-store-XXXXXX";
    dir = mkdtemp(tmpl);
    file = dir / "preferences.txt";
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  }
  void TearDown() override { fs::remove_all(dir); }
  void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  std::vector<fs::path> damagedCopies() {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
    return out;
  }
};
}  // namespace

TEST_F(StoreFiles, NeverWrittenKeysReadAsZeroAndWritesAreSeenAtOnce) {
  PreferencesStore store(file, "stuntdrive");
  EXPECT_EQ(store.getInt("cashin"), 0);
  EXPECT_EQ(store.getFloat("sound"), 0.0f);
  EXPECT_EQ(store.getString("GameId"), "");
  store.setInt("cashin", 500);
  EXPECT_EQ(store.getInt("cashin"), 500);
  EXPECT_EQ(store.getFloat("cashin"), 0.0f) << "a key read with another kind reads as zero";
}

TEST_F(StoreFiles, ValuesSurviveReopeningIncludingAwkwardStrings) {
  {
    PreferencesStore store(file, "stuntdrive");
    store.setInt("cashin", -2147483647 - 1);
    store.setFloat("sound", 0.1f);
    store.setString("odd key \"quoted\"", "line one\nline \\two\\\t\"end\"");
    store.setString("empty", "");
    ASSERT_TRUE(store.flushIfDirty());
  }
  PreferencesStore again(file, "stuntdrive");
  EXPECT_EQ(again.getInt("cashin"), -2147483647 - 1);
  EXPECT_EQ(again.getFloat("sound"), 0.1f);
  EXPECT_EQ(again.getString("odd key \"quoted\""), "line one\nline \\two\\\t\"end\"");
  EXPECT_TRUE(again.hasKey("empty"));
  EXPECT_FALSE(again.dirty());
}

TEST_F(StoreFiles, DamagedFileIsSetAsideAndTheLastGoodCopyUsed) {
  {
    PreferencesStore store(file, "stuntdrive");
    store.setInt("cashin", 100);
    store.flushIfDirty();
    store.setInt("cashin", 200);
    store.flushIfDirty();  // the copy holding 100 is now the .bak
  }
  write(file, "stuntdrive-preferences 1\ncount 1\nint \"cashin\" 2");  // cut short
  PreferencesStore store(file, "stuntdrive");
  EXPECT_EQ(store.getInt("cashin"), 100);
  EXPECT_EQ(damagedCopies().size(), 1u);
  ASSERT_TRUE(store.flushIfDirty());
  EXPECT_EQ(PreferencesStore(file, "stuntdrive").getInt("cashin"), 100);
}

TEST_F(StoreFiles, DamagedFileWithNoGoodCopyStartsEmptyWithoutLosingTheFile) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"garbage", "\x01\x02not a store"},
      {"bad integer", "stuntdrive-preferences 1\ncount 1\nint \"a\" 12x\nend\n"},
      {"count mismatch", "stuntdrive-preferences 1\ncount 2\nint \"a\" 1\nend\n"},
      {"unknown kind", "stuntdrive-preferences 1\ncount 1\nbool \"a\" 1\nend\n"},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    write(file, c.text);
    PreferencesStore store(file, "stuntdrive");
    EXPECT_EQ(store.size(), 0u) << c.what;
    ASSERT_EQ(damagedCopies().size(), 1u) << c.what;
    std::ifstream kept(damagedCopies()[0], std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(content, c.text) << "the damaged file is kept as it was: " << c.what;
  }
}

TEST_F(StoreFiles, AKillAtAnyMomentLeavesAReadableStore) {
  // A child writes and flushes as fast as it can; it is killed at varying moments and the file must
  // always open cleanly with a value the child had flushed.
  for (int round = 0; round < 12; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PreferencesStore store(file, "stuntdrive");
      for (int i = store.getInt("counter") + 1;; ++i) {
        store.setInt("counter", i);
        for (int k = 0; k < 20; ++k) store.setString("filler" + std::to_string(k), std::string(50, char('a' + i % 26)));
        store.flushIfDirty();
      }
    }
    // Wait for the child's first save (slow under sanitizers and load), then kill it at a varying moment.
    for (int waited = 0; waited < 5000 && !fs::exists(file); ++waited) usleep(1000);
    usleep(useconds_t(1000 + round * 2500));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    PreferencesStore store(file, "stuntdrive");
    EXPECT_TRUE(damagedCopies().empty()) << "round " << round;
    EXPECT_GT(store.getInt("counter"), 0) << "round " << round;
    fs::remove(file.string() + ".tmp");
  }
}
