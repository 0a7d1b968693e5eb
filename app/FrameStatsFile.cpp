// Per-frame statistics written as they come, so a run that is killed still leaves its frames behind.
#include "app/FrameStatsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

// Subtracts the process's start from the current boot clock. At 100 ticks a second a start field
// of 5000 is 50 s, so a boot clock of 53.2 s gives 3.2.
double secondsSinceProcessStart() {
  // Field 22 of /proc/self/stat: start time in clock ticks after boot; the boot clock runs alongside.
  std::ifstream in("/proc/self/stat");
  std::string stat;
  if (!std::getline(in, stat)) return -1;
  const std::size_t close = stat.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1;
  // Skipping the parenthesis and the space after it makes field 3 the first word read, which is
  // why the loop counts from 3.
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i)
    if (i == 22) {
      timespec now{};
      clock_gettime(CLOCK_BOOTTIME, &now);
      const double started = std::stod(field) / double(sysconf(_SC_CLK_TCK));
      return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - started;
    }
  return -1;
}

FrameStatsFile::~FrameStatsFile() {
  // finish clears file_, so a run that was already finished gets no second summary here.
  if (file_) finish();
}

bool FrameStatsFile::open(const std::filesystem::path& file) {
  std::error_code ec;
  // A bare file name has no parent folder to make. The error code is not looked at, because fopen
  // fails and reports it if the folder is missing.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  file_ = std::fopen(file.c_str(), "w");
  if (!file_) {
    eng::logError("stats: cannot write " + file.string() + ": " + std::strerror(errno));
    return false;
  }
  path_ = file;
  // One slot per frame part, needed before frameMeasured adds to them by index.
  partSums_.assign(eng::kFramePartCount, 0.0);
  engine().profile().setMeasureMemory(true);
  std::fputs("# stuntdrive frame statistics; times in ms, memory in MB; lines starting with # are events and the summary\n"
             "frame,time_s,frame_ms", file_);
  // The column names must keep the order in which frameMeasured prints its values.
  for (int p = 0; p < eng::kFramePartCount; ++p) std::fprintf(file_, ",%s_ms", eng::framePartName(eng::FramePart(p)));
  std::fputs(",other_ms,physics_steps,draw_calls,triangles,memory_mb\n", file_);
  return true;
}

void FrameStatsFile::noteLoad() {
  const eng::FrameProfile& profile = engine().profile();
  // The count tells a new load from one already written, so both frameMeasured and finish can call
  // this without repeating a line.
  if (profile.loadCount() == loadsSeen_) return;
  loadsSeen_ = profile.loadCount();
  std::fprintf(file_, "# load %s %.2f ms\n", profile.lastLoadScene().c_str(), profile.lastLoadMs());
}

void FrameStatsFile::frameMeasured() {
  if (!file_) return;
  // Written before the frame's row, so the load's comment line stands ahead of the row it belongs
  // with.
  noteLoad();
  const eng::FrameSample& f = engine().profile().last();
  if (firstFrameSeconds_ < 0) {
    firstFrameSeconds_ = secondsSinceProcessStart();
    std::fprintf(file_, "# first frame done %.3f s after the process started\n", firstFrameSeconds_);
  }
  double parts = 0;
  std::fprintf(file_, "%lld,%.4f,%.3f", static_cast<long long>(f.frame), engine().time().realtimeSinceStartup(), f.frameMs);
  for (int p = 0; p < eng::kFramePartCount; ++p) {
    std::fprintf(file_, ",%.3f", f.partMs[std::size_t(p)]);
    parts += f.partMs[std::size_t(p)];
    partSums_[std::size_t(p)] += f.partMs[std::size_t(p)];
  }
  // The first value is the time no part accounts for: a 16.7 ms frame whose parts add up to 12.2
  // leaves 4.5. Parts that add up to slightly more than the frame give 0, not a negative time.
  std::fprintf(file_, ",%.3f,%d,%d,%ld,%.1f\n", std::max(0.0, f.frameMs - parts), f.physicsSteps, f.drawCalls, f.triangles,
               f.residentMb);
  frameMs_.add(f.frameMs);
  drawCalls_.add(f.drawCalls);
  triangles_.add(double(f.triangles));
}

std::string FrameStatsFile::finish() {
  if (!file_) return {};
  // Catches a load that came after the last measured frame.
  noteLoad();
  const std::size_t n = std::size_t(frameMs_.count());
  char line[512];
  std::snprintf(line, sizeof line,
                "%zu frames, frame median %.2f ms, 95th percentile %.2f ms, worst %.2f ms; peak memory %.1f MB; "
                "first frame %.3f s after start",
                n, frameMs_.percentile(0.5), frameMs_.percentile(0.95), frameMs_.percentile(1.0),
                eng::FrameProfile::peakResidentMb(), firstFrameSeconds_);
  std::fprintf(file_, "# summary: %s\n# mean parts:", line);
  // A run with no measured frames has n at 0 and prints means of 0 instead of dividing by it.
  for (int p = 0; p < eng::kFramePartCount; ++p)
    std::fprintf(file_, " %s %.3f ms", eng::framePartName(eng::FramePart(p)), n ? partSums_[std::size_t(p)] / double(n) : 0.0);
  std::fprintf(file_, "\n# median draw calls %.0f, median triangles %.0f\n", drawCalls_.percentile(0.5), triangles_.percentile(0.5));
  // fclose writes out what is still buffered, so an error such as a full disk may show up only
  // here. The stream is gone even when it fails, so file_ is cleared either way.
  const bool ok = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!ok) eng::logError("stats: could not finish " + path_.string());
  return line;
}
