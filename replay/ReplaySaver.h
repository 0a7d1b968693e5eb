// Process-wide home of recorded runs: the last run in memory for the viewer, and a worker thread that
// encodes and writes runs so no frame waits on the disk. The worker owns only the runs handed to it
// (shared, never changed) and the files it writes; the log and everything else stay on the main thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/EngineModule.h"
#include "replay/Replay.h"

class ReplaySaver : public eng::EngineModule {
 public:
  explicit ReplaySaver(eng::Engine& engine);
  ~ReplaySaver() override;

  /// The player's replays folder; empty (runs are kept in memory only) when the engine has no data
  /// folder, as in tests.
  std::filesystem::path folder() const;
  /// Writes replays to another folder (the course tool's).
  void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

  /// A run has ended: it becomes the last run and is written in the background.
  void submitRun(std::shared_ptr<const Replay> run);
  /// Keeps a run for good (the viewer's SAVE).
  void keepRun(std::shared_ptr<const Replay> run);
  std::shared_ptr<const Replay> lastRun() const { return lastRun_; }
  /// The run the viewer should show next (the last run, or a file opened on the command line).
  void setViewed(std::shared_ptr<const Replay> run) { viewed_ = std::move(run); }
  std::shared_ptr<const Replay> viewed() const { return viewed_; }

  /// Blocks until everything handed over is written (tests, scripts, program end).
  void waitIdle();
  /// Files written so far, newest last.
  std::vector<std::filesystem::path> written() const;

  void endFrame() override;

 private:
  struct Job {
    std::shared_ptr<const Replay> run;
    std::filesystem::path folder;
    bool keep = false;
  };
  struct Outcome {
    std::filesystem::path file;
    bool best = false;
    std::string error;
  };
  void work();

  std::shared_ptr<const Replay> lastRun_, viewed_;
  std::filesystem::path folder_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  std::vector<Outcome> outcomes_;
  std::vector<std::filesystem::path> written_;
  bool busy_ = false, stop_ = false;
  std::thread worker_;
};
