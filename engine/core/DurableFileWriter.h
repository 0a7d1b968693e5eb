// Writes a file durably (temporary file, fsync, rename over the old one with a ".bak" of it, fsync of
// the folder) on a worker thread of the engine's own, so the frame that saved never waits for the disk.
// Game code never sees this thread; it shares only the latest text with it, under a lock that is held
// just long enough to swap a string.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

class DurableFileWriter {
 public:
  /// Writes text to file so that it survives a power loss; false when it could not.
  using WriteFunction = std::function<bool(const std::filesystem::path& file, const std::string& text)>;
  static bool writeDurably(const std::filesystem::path& file, const std::string& text);

  explicit DurableFileWriter(std::filesystem::path file, WriteFunction write = writeDurably);
  /// Writes what is still pending, then stops the worker.
  ~DurableFileWriter();
  DurableFileWriter(const DurableFileWriter&) = delete;
  DurableFileWriter& operator=(const DurableFileWriter&) = delete;

  /// Hands over the file's new text; returns at once. Texts handed over while a write runs are
  /// replaced by the newest: only that one is written next.
  void submit(std::string text);
  /// Blocks until the newest text handed over is on the disk.
  void waitIdle();
  /// Submissions written so far (successfully or not).
  std::uint64_t completed() const;
  /// Whether the last write reached the disk.
  bool lastWriteOk() const;
  /// When no write is pending or running: whether the last one reached the disk, and its errno if not.
  struct Outcome {
    bool idle;
    bool ok;
    int error;
  };
  Outcome outcome() const;
  /// The reason the last write failed, once; empty otherwise. The worker never logs itself: the log is
  /// the main thread's.
  std::string takeError();

 private:
  void run();

  const std::filesystem::path file_;
  const WriteFunction write_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::string pending_;
  std::uint64_t submitted_ = 0, completed_ = 0;
  bool stop_ = false;
  bool lastOk_ = true;
  int lastErrno_ = 0;
  std::string error_;
  std::thread worker_;
};

}  // namespace eng
