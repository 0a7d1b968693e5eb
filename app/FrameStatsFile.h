// --stats FILE: one line per frame (CSV: the frame's time, its parts, draw calls, triangles, memory),
// scene loads as comment lines where they happen, and a summary at the end of the run.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ValueHistogram.h"
#include "engine/core/EngineModule.h"

class FrameStatsFile : public eng::EngineModule {
 public:
  using EngineModule::EngineModule;
  ~FrameStatsFile() override;

  /// Starts writing; false (and a log line) when the file cannot be made.
  bool open(const std::filesystem::path& file);
  void frameMeasured() override;
  /// Writes the summary lines, closes the file and returns the summary's one-line form.
  std::string finish();

 private:
  /// A comment line for a scene load not yet written.
  void noteLoad();
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  int loadsSeen_ = 0;
  double firstFrameSeconds_ = -1;
  // Summaries in fixed memory: an uncapped run makes many thousands of frames a second.
  ValueHistogram frameMs_, drawCalls_, triangles_;
  std::vector<double> partSums_;
};

/// Seconds since this process started (Linux: from /proc), or -1 where it cannot be told.
double secondsSinceProcessStart();
