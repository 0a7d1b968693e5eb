// Replay files on disk: names that sort by time, whole-file writes by rename, pruning of old runs.
#include "replay/ReplayFolder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/BoundedFile.h"
#include "replay/ReplayCodec.h"

namespace fs = std::filesystem;

namespace {
// A 3-minute run is a few hundred KB; anything this big is not ours.
constexpr std::size_t kLargestReplayFile = 8u << 20;

// Padded to twelve digits so that sorting by name sorts by time: 1700000000 becomes 001700000000.
std::string stamp(const ReplayHeader& h) {
  char b[32];
  std::snprintf(b, sizeof b, "%012lld", static_cast<long long>(h.dateUnix));
  return b;
}

// A reader never sees half a file: the bytes go to a temporary name first.
bool writeWhole(const fs::path& file, const std::string& bytes, std::string& error) {
  const fs::path temp = file.string() + ".tmp";
  {
    // The block closes the file before the rename, which Windows refuses for a file open this way.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.flush();
    // A failed open leaves the stream bad as well, so this one test covers opening, writing and
    // flushing.
    if (!out) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) {
    error = "cannot rename " + temp.string() + ": " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

// A missing folder gives an empty list, because the error code keeps the iterator from throwing.
std::vector<fs::path> runsOldestFirst(const fs::path& folder) {
  std::vector<fs::path> runs;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("run-", 0) == 0 && e.path().extension() == ".sdr") runs.push_back(e.path());
  }
  std::sort(runs.begin(), runs.end());
  return runs;
}
}  // namespace

std::optional<std::string> readReplayBytes(const fs::path& file, std::string& error) {
  auto read = eng::readBoundedFile(file, kLargestReplayFile);
  if (!read) error = read.message;
  return std::move(read.bytes);
}

// One fixed name for each course and kind, so a new best replaces the old: hash 255 in a car gives
// best-00000000000000ff-car.sdr.
fs::path ReplayFolder::bestFile(std::uint64_t courseHash, ReplayVehicleKind kind) const {
  char b[64];
  std::snprintf(b, sizeof b, "best-%016llx-%s.sdr", static_cast<unsigned long long>(courseHash),
                kind == ReplayVehicleKind::Bike ? "bike" : "car");
  return folder_ / b;
}

std::optional<fs::path> ReplayFolder::newestRun() const {
  const auto runs = runsOldestFirst(folder_);
  if (runs.empty()) return std::nullopt;
  return runs.back();
}

void ReplayFolder::pruneRuns() const {
  auto runs = runsOldestFirst(folder_);
  std::error_code ec;
  // Adding on the left avoids an unsigned subtraction that would wrap with fewer than 20 runs.
  // With 23 runs, the first three go.
  for (std::size_t i = 0; i + kReplayRunsKept < runs.size(); ++i) fs::remove(runs[i], ec);
}

ReplayFolder::Written ReplayFolder::writeRun(const ReplayHeader& header, const std::string& bytes) const {
  Written w;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  // Two runs in one second get distinct names.
  for (int n = 0; n < 1000; ++n) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%03d.sdr", n);
    w.run = folder_ / ("run-" + stamp(header) + suffix);
    if (!fs::exists(w.run, ec)) break;
  }
  if (!writeWhole(w.run, bytes, w.error)) return w;
  // Pruning follows a successful write, so a failed one costs no older run.
  pruneRuns();
  if (header.result != ReplayResult::Finished) return w;

  const fs::path best = bestFile(header.courseHash, header.vehicleKind);
  if (fs::exists(best, ec)) {
    std::string why;
    // A damaged best is replaced; a sound one only by a faster finish.
    if (auto old = readReplayBytes(best, why))
      if (auto h = decodeReplayHeader(*old); h && h->result == ReplayResult::Finished && h->runSeconds <= header.runSeconds) return w;
  }
  // When this write fails, error is set although the run itself was saved.
  w.best = writeWhole(best, bytes, w.error);
  return w;
}

// The kept- prefix hides these files from pruning, which looks for run- names. The name rests on
// the date alone, so keeping the same run again replaces its file.
std::optional<fs::path> ReplayFolder::keep(const ReplayHeader& header, const std::string& bytes, std::string& error) const {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const fs::path file = folder_ / ("kept-" + stamp(header) + ".sdr");
  if (!writeWhole(file, bytes, error)) return std::nullopt;
  return file;
}
