// The worker loop and the durable write itself.
#include "engine/core/DurableFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>


namespace eng {

namespace {
// A worker thread keeps one file up to date with the newest submitted text. submit() replaces any
// text still waiting and raises submitted_; run() takes it, writes it without holding the lock,
// then sets completed_ to the count it served. mutex_ guards the text, counters, stop flag and
// error state.
bool writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += std::size_t(n);
  }
  return true;
}
}  // namespace

bool DurableFileWriter::writeDurably(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::path tmp = file, backup = file;
  tmp += ".tmp";
  backup += ".bak";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  const int code = errno;
  ::close(fd);
  if (!ok) {
    ::unlink(tmp.c_str());
    errno = code;  // the caller reports why the write failed, not why the clean-up did
    return false;
  }
  // The previous good copy stays as ".bak", so a file damaged later still has a fallback.
  if (::rename(file.c_str(), backup.c_str()) != 0 && errno != ENOENT) return false;
  if (::rename(tmp.c_str(), file.c_str()) != 0) return false;
  const std::filesystem::path dir = file.parent_path();
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

DurableFileWriter::DurableFileWriter(std::filesystem::path file, WriteFunction write)
    : file_(std::move(file)), write_(std::move(write)), worker_([this] { run(); }) {}

DurableFileWriter::~DurableFileWriter() {
  {
    // Set under the lock so that the worker cannot miss it between its check and its wait.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void DurableFileWriter::submit(std::string text) {
  {
    std::lock_guard lock(mutex_);
    pending_.swap(text);
    ++submitted_;
  }
  wake_.notify_one();
  // The string swapped out (an older text) is freed here, outside the lock.
}

void DurableFileWriter::waitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return completed_ >= submitted_; });
}

std::uint64_t DurableFileWriter::completed() const {
  std::lock_guard lock(mutex_);
  return completed_;
}

bool DurableFileWriter::lastWriteOk() const {
  std::lock_guard lock(mutex_);
  return lastOk_;
}

DurableFileWriter::Outcome DurableFileWriter::outcome() const {
  std::lock_guard lock(mutex_);
  return {completed_ >= submitted_, lastOk_, lastErrno_};
}

std::string DurableFileWriter::takeError() {
  std::lock_guard lock(mutex_);
  // Clears the text as it hands it over, so each error is returned once.
  return std::exchange(error_, std::string());
}

void DurableFileWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || completed_ < submitted_; });
    if (completed_ >= submitted_) return;  // stopping with nothing left to write
    const std::uint64_t serving = submitted_;
    std::string text;
    text.swap(pending_);
    lock.unlock();
    const bool ok = write_(file_, text);
    const int code = errno;
    lock.lock();
    // Reported once per failing spell, not once a save.
    if (!ok && lastOk_) error_ = "cannot write " + file_.string() + ": " + std::strerror(code);
    lastOk_ = ok;
    lastErrno_ = ok ? 0 : code;
    completed_ = serving;
    idle_.notify_all();
  }
}

}  // namespace eng
