// The preferences store: zero values, persistence, kill-safety and recovery from damaged files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <future>

#include "engine/core/Log.h"
#include "engine/core/DurableFileWriter.h"
#include "engine/core/PreferencesLiveCopy.h"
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
    store.waitUntilDurable();
    store.setInt("cashin", 200);
    store.flushIfDirty();
    store.waitUntilDurable();  // the store file holding 100 is now the .bak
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
      // The count matches the keys, so only a duplicate check can notice; the last one used to win.
      {"duplicate key", "stuntdrive-preferences 1\ncount 1\nint \"a\" 1\nint \"a\" 2\nend\n"},
      {"duplicate key of another kind", "stuntdrive-preferences 1\ncount 1\nint \"a\" 1\nfloat \"a\" 2\nend\n"},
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

TEST_F(StoreFiles, ASaveNeverWaitsForTheDiskYetSurvivesAKillAtOnce) {
  // The disk is made as slow as a busy one can be: writing the store file blocks until the test lets
  // it go. Saving used to write and sync on the calling thread (up to 230 ms a save under load).
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> writes{0};
  auto slowDisk = [&](const fs::path& p, const std::string& text) {
    EXPECT_EQ(p, file);
    released.wait();
    ++writes;
    return eng::DurableFileWriter::writeDurably(p, text);
  };
  {
    PreferencesStore store(file, "test");
    store.setWriteFunction(slowDisk);
    for (int i = 1; i <= 5; ++i) {
      store.setInt("cashin", i * 100);
      ASSERT_TRUE(store.flushIfDirty());
      // What a process killed now leaves behind already holds the value.
      EXPECT_EQ(PreferencesStore(file, "test").getInt("cashin"), i * 100) << i;
    }
    EXPECT_FALSE(fs::exists(file)) << "the store file itself is still waiting for the disk";
    release.set_value();
    store.waitUntilDurable();
    EXPECT_GE(writes.load(), 1);
    EXPECT_LE(writes.load(), 5) << "saves made while a write runs are served by the newest one";
  }
  // Closed cleanly: the store file holds the last value and the live copy is gone.
  EXPECT_EQ(PreferencesStore(file, "test").getInt("cashin"), 500);
  EXPECT_FALSE(fs::exists(file.string() + ".live0"));
  EXPECT_FALSE(fs::exists(file.string() + ".live1"));
}

TEST_F(StoreFiles, ALiveCopyCutByAKillFallsBackToTheSlotBeforeIt) {
  using eng::PreferencesLiveCopy;
  const std::string older = "older text", newer = "newer text";
  const std::string a = PreferencesLiveCopy::frame(older, 7), b = PreferencesLiveCopy::frame(newer, 8);
  ASSERT_TRUE(PreferencesLiveCopy::unframe(b));
  EXPECT_EQ(PreferencesLiveCopy::unframe(b)->text, newer);
  struct Case {
    const char* what;
    std::string slot0, slot1;
    const char* found;
  };
  const Case cases[] = {
      {"both intact", b, a, "newer text"},
      {"newer cut short", b.substr(0, b.size() - 3), a, "older text"},
      {"newer with a changed byte", std::string(b).replace(b.size() - 2, 1, "X"), a, "older text"},
      {"newer header only", b.substr(0, b.find('\n') + 1), a, "older text"},
      {"trailing bytes of an older, longer text", b + "zzzz", a, "newer text"},
      {"both damaged", "live-copy 1 9 3 0\nabc", "x", nullptr},
  };
  for (const Case& c : cases) {
    write(file.string() + ".live0", c.slot0);
    write(file.string() + ".live1", c.slot1);
    auto found = PreferencesLiveCopy::readNewest(file);
    EXPECT_EQ(bool(found), c.found != nullptr) << c.what;
    if (found && c.found) {
      EXPECT_EQ(found->text, c.found) << c.what;
    }
  }
}
