// The bounded whole-file reader: what it refuses, how fast, and that the store sets a refused file aside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/BoundedFile.h"
#include "engine/core/IniFile.h"
#include "engine/core/Log.h"
#include "engine/core/PreferencesStore.h"

namespace fs = std::filesystem;
using eng::FileReadFault;

namespace {
// Sets awkward files before the whole-file reader and before the two users of files tested here,
// the preferences store and the ini loader. Each test gets a fresh folder from SetUp, fills it
// through text, fifo and sparse, and TearDown deletes it. Checks are timed as well as compared,
// because a refusal has to come without waiting on a pipe or reading a huge file through.
struct BoundedFiles : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so it needs a writable array and not a pointer
    // to a literal.
    char tmpl[] = "/tmp/sd-bounded-XXXXXX";
    dir = mkdtemp(tmpl);
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path text(const char* name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  }
  fs::path fifo(const char* name) {
    // Nobody opens the writing end, so an ordinary blocking open for reading would hang here.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(::mkfifo((dir / name).c_str(), 0644), 0);
    return dir / name;
  }
  // 1 GB that takes no disk space.
  fs::path sparse(const char* name) {
    text(name, "");
    // Growing the empty file sets its size to 2^30 bytes without writing them.
    fs::resize_file(dir / name, std::uintmax_t(1) << 30);
    return dir / name;
  }
};

double millisecondsFor(const auto& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

TEST_F(BoundedFiles, RefusesAllButARegularFileWithinTheCapAndNamesTheFile) {
  struct Case {
    fs::path file;
    std::size_t cap;
    FileReadFault fault;
    const char* says;
  };
  // The files are made while this table is filled. "over" and "full" pin the cap as inclusive: 101
  // bytes are refused at a cap of 100, and exactly 100 are read.
  const Case cases[] = {
      {dir / "absent", 100, FileReadFault::Missing, "no such file"},
      {dir, 100, FileReadFault::NotRegular, "a folder"},
      {fifo("pipe"), 100, FileReadFault::NotRegular, "not a regular file"},
      {sparse("huge"), 1 << 20, FileReadFault::TooLarge, "too large"},
      {text("over", std::string(101, 'x')), 100, FileReadFault::TooLarge, "at most 100"},
      {text("full", std::string(100, 'x')), 100, FileReadFault::None, ""},
      {text("empty", ""), 100, FileReadFault::None, ""},
  };
  for (const Case& c : cases) {
    eng::FileReadResult r;
    const double ms = millisecondsFor([&] { r = eng::readBoundedFile(c.file, c.cap); });
    EXPECT_EQ(r.fault, c.fault) << c.file;
    EXPECT_LT(ms, 100) << c.file;
    if (c.fault == FileReadFault::None) {
      // An empty file gives bytes that are present but of length 0, unlike a refused one, which
      // gives none.
      ASSERT_TRUE(r.bytes) << c.file;
      EXPECT_EQ(r.bytes->size(), fs::file_size(c.file));
      EXPECT_TRUE(r.message.empty());
    } else {
      EXPECT_FALSE(r.bytes);
      EXPECT_NE(r.message.find(c.file.string()), std::string::npos) << r.message;
      EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
    }
  }
}

TEST_F(BoundedFiles, ReadsAFileWithoutAKnownSizeUpToTheCap) {
  // /proc files report size 0 yet hold text.
  const auto r = eng::readBoundedFile("/proc/self/status", 1 << 20);
  ASSERT_TRUE(r.bytes) << r.message;
  EXPECT_NE(r.bytes->find("Name:"), std::string::npos);
  // With a reported size of 0, the cap can only be enforced by counting the bytes actually read.
  EXPECT_EQ(eng::readBoundedFile("/proc/self/status", 8).fault, FileReadFault::TooLarge);
}

TEST_F(BoundedFiles, AStoreFileThatIsRefusedIsSetAsideAndNeverOverwritten) {
  for (const char* kind : {"pipe", "huge"}) {
    SCOPED_TRACE(kind);
    const fs::path file = dir / "preferences.txt";
    if (std::string(kind) == "pipe") fifo("preferences.txt");
    else sparse("preferences.txt");
    const double ms = millisecondsFor([&] {
      // The store lives only inside the lambda, so its destructor is timed too and has run before
      // the folder is searched.
      eng::PreferencesStore store(file, "stuntdrive");
      EXPECT_EQ(store.getInt("cashin"), 0);
    });
    EXPECT_LT(ms, 100);
    int damaged = 0;
    for (auto& e : fs::directory_iterator(dir)) damaged += e.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_EQ(damaged, 1) << "the refused file is kept beside";
    // Clears the folder for the next kind; a leftover set-aside file would make the count 2.
    for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
  }
}

TEST_F(BoundedFiles, AnIniFileThatIsAPipeOrHugeReadsAsEmptyAtOnce) {
  // Both files are made before the first pass of the loop.
  for (const fs::path& file : {fifo("game.ini"), sparse("ads.ini")}) {
    std::size_t from = eng::Log::instance().history().size();
    const double ms = millisecondsFor([&] { EXPECT_FALSE(eng::IniFile::load(file).get("game_id")); });
    EXPECT_LT(ms, 100);
    EXPECT_TRUE(eng::Log::instance().findSince(from, file.string())) << "the refusal names the file";
  }
}
