// Frame bookkeeping and the process's memory figures (Linux /proc; other systems read 0).
#include "engine/core/FrameProfile.h"

#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace eng {

// Gathers one frame's figures in current_ and publishes them by copying to last_ in endFrame, so
// readers of last() get a finished frame, not a half-filled one. Between beginFrame and endFrame,
// repeated measurements of the same part add up. The memory readers are independent of this cycle.
const char* framePartName(FramePart part) {
  switch (part) {
    case FramePart::Physics: return "physics";
    case FramePart::Behaviours: return "behaviours";
    case FramePart::RenderSubmit: return "render";
    case FramePart::GpuWait: return "gpu";
    case FramePart::Ui: return "ui";
  }
  return "?";
}

void FrameProfile::beginFrame(std::int64_t frame) {
  current_ = FrameSample();
  current_.frame = frame;
  frameStart_ = Clock::now();
}

void FrameProfile::endFrame() {
  // Taken from the frame's own start, not summed from the parts, so time outside every scope is
  // included.
  current_.frameMs = std::chrono::duration<double, std::milli>(Clock::now() - frameStart_).count();
  // Read after frameMs is fixed, so the file read does not lengthen the measured frame.
  if (measureMemory_) current_.residentMb = residentMb();
  last_ = current_;
}

void FrameProfile::sceneLoaded(std::string scene, double ms) {
  lastLoadScene_ = std::move(scene);
  lastLoadMs_ = ms;
  ++loads_;
}

double FrameProfile::residentMb() {
  // statm: total and resident pages; one short read, no parsing of names.
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long total = 0, resident = 0;
  const int n = std::fscanf(f, "%ld %ld", &total, &resident);
  std::fclose(f);
  if (n != 2) return 0;
  // The count is in pages: 25600 pages of 4096 bytes give 100 MB.
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double FrameProfile::peakResidentMb() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double mb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) {
      long kb = 0;
      // Skips the six characters of the label; the figure is in kB, so 204800 gives 200 MB.
      if (std::sscanf(line + 6, "%ld", &kb) == 1) mb = double(kb) / 1024.0;
      break;
    }
  std::fclose(f);
  return mb;
}

}  // namespace eng
