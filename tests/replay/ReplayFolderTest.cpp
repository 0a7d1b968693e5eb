/*
 * Writes replays into a temporary folder, then checks what is left on disk: which runs are kept,
 * which finish counts as best, and which files the reader turns down. Each test starts and ends
 * with its directory removed. Best times are read back from the file and decoded, so the checks
 * cover encoding and writing together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "replay/ReplayCodec.h"
#include "replay/ReplayFolder.h"
#include "tests/replay/ReplayTestRun.h"

namespace fs = std::filesystem;

namespace {
struct ReplayFolderTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("replay_folder_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { fs::remove_all(dir); }
  void TearDown() override { fs::remove_all(dir); }

  ReplayHeader run(std::int64_t date, ReplayResult result, float seconds) {
    ReplayHeader h;
    h.dateUnix = date;
    h.result = result;
    h.runSeconds = seconds;
    h.courseHash = 42;
    return h;
  }
  // Gives -1 when the file cannot be read or decoded, so the comparison fails cleanly. The 42 must
  // match the courseHash set in run().
  float bestSeconds(const ReplayFolder& f) {
    std::string error;
    auto bytes = readReplayBytes(f.bestFile(42, ReplayVehicleKind::Car), error);
    auto h = bytes ? decodeReplayHeader(*bytes) : std::nullopt;
    return h ? h->runSeconds : -1;
  }
};
}  // namespace

TEST_F(ReplayFolderTest, KeepsTheLastTwentyRunsAndTheFastestFinish) {
  const ReplayFolder folder(dir);
  const float times[] = {50, 40, 45, 0, 38};  // 0: a failed run, never a best
  for (int i = 0; i < 25; ++i) {
    Replay r = makeTestRun(0.1f);
    const float t = times[i % 5];
    // Adding i slows the later rounds: the 38 comes at i = 4 and counts as 42, so the 41 from i =
    // 1 stays fastest.
    r.header = run(1000 + i, t > 0 ? ReplayResult::Finished : ReplayResult::Failed, t > 0 ? t + float(i) : 20);
    const auto w = folder.writeRun(r.header, encodeReplay(r));
    ASSERT_TRUE(w.error.empty()) << w.error;
  }
  int runs = 0;
  for (const auto& e : fs::directory_iterator(dir)) runs += e.path().filename().string().rfind("run-", 0) == 0;
  EXPECT_EQ(runs, int(kReplayRunsKept));
  // Dates run from 1000 to 1024, so 1005 is the oldest of twenty. The fastest run, 1001, is past
  // that limit too, so its time must come from the best file.
  EXPECT_FALSE(fs::exists(dir / "run-000000001004-000.sdr"));
  EXPECT_TRUE(fs::exists(dir / "run-000000001005-000.sdr"));
  EXPECT_EQ(folder.newestRun()->filename(), "run-000000001024-000.sdr");
  // The fastest finish was the second run (40 + 1 s); the failed 20 s runs never count.
  EXPECT_FLOAT_EQ(bestSeconds(folder), 41);
}

TEST_F(ReplayFolderTest, ADamagedBestIsReplacedByTheNextFinish) {
  const ReplayFolder folder(dir);
  fs::create_directories(dir);
  std::ofstream(folder.bestFile(42, ReplayVehicleKind::Car)) << "garbage";
  Replay r = makeTestRun(0.1f);
  r.header = run(5, ReplayResult::Finished, 99);
  EXPECT_TRUE(folder.writeRun(r.header, encodeReplay(r)).best);
  EXPECT_FLOAT_EQ(bestSeconds(folder), 99);
}

TEST_F(ReplayFolderTest, HostileReplayFilesAreRefusedWithTheirName) {
  fs::create_directories(dir);
  const fs::path fifo = dir / "fifo.sdr", huge = dir / "huge.sdr", folder = dir / "folder.sdr";
  // Opening a FIFO for reading normally blocks until a writer appears, so a reader that simply
  // opened it would hang here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::create_directories(folder);
  std::ofstream{huge};
  fs::resize_file(huge, 1u << 30);  // sparse: costs no disk
  for (const auto& file : {fifo, huge, folder, dir / "missing.sdr"}) {
    std::string error;
    EXPECT_FALSE(readReplayBytes(file, error)) << file;
    EXPECT_NE(error.find(file.filename().string()), std::string::npos) << error;
  }
}
