// The replays in the player's data folder: the last runs, the best finish per course and vehicle kind,
// and the runs the player kept. Only the saving worker writes here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "replay/Replay.h"

inline constexpr std::size_t kReplayRunsKept = 20;

class ReplayFolder {
 public:
  explicit ReplayFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& path() const { return folder_; }

  /// Writes a finished run: as the newest of the last runs (the oldest beyond the count go), and as
  /// its course's best when it finished faster than the best kept. Returns the run's file, or an error.
  struct Written {
    std::filesystem::path run;
    bool best = false;
    std::string error;
  };
  Written writeRun(const ReplayHeader& header, const std::string& bytes) const;
  /// Keeps a run for good under its own name; returns the file, or nothing with the error.
  std::optional<std::filesystem::path> keep(const ReplayHeader& header, const std::string& bytes, std::string& error) const;

  std::filesystem::path bestFile(std::uint64_t courseHash, ReplayVehicleKind kind) const;
  /// The newest of the last runs, if any.
  std::optional<std::filesystem::path> newestRun() const;

 private:
  void pruneRuns() const;
  std::filesystem::path folder_;
};

/// Reads a whole file, refusing one larger than a replay can be.
std::optional<std::string> readReplayBytes(const std::filesystem::path& file, std::string& error);
