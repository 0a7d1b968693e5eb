// A save that fails on a full disk is kept, tried again, and reaches the disk once space comes back.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/DurableFileWriter.h"
#include "engine/core/Log.h"
#include "engine/core/PreferencesStore.h"

namespace fs = std::filesystem;
using eng::PreferencesStore;
using eng::SaveTrouble;

namespace {
// A private mount namespace (a user namespace first where the process is not root), so a small tmpfs
// can be mounted without touching the machine.
bool enterPrivateMounts() {
  if (::unshare(CLONE_NEWNS) == 0) return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  std::ofstream("/proc/self/setgroups") << "deny";
  std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
  std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Fills the file system holding dir; returns the filler.
fs::path fill(const fs::path& dir) {
  const fs::path filler = dir / "filler";
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
  return filler;
}

bool waitFor(const auto& condition, PreferencesStore& store) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    store.flushIfDirty();  // what every frame does
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Runs in a child process; the exit status is the number of the first failed step.
int payoutOnAFullDisk(const fs::path& mountPoint) {
  if (::mount("sdtest", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0) return 100;
  const fs::path file = mountPoint / "preferences.txt";
  {
    PreferencesStore store(file, "stuntdrive");
    store.setInt("cashin", 500);
    if (!store.finishSaving()) return 1;
    const fs::path filler = fill(mountPoint);
    // The payout: the live copy already has room (it keeps spare space), the store file's new copy has not.
    store.setString("padding", std::string(8192, 'p'));
    store.setInt("cashin", 2500);
    if (!waitFor([&] { return store.saveTrouble() == SaveTrouble::DiskFull; }, store)) return 2;
    fs::remove(filler);
    if (!waitFor([&] { return store.saveTrouble() == SaveTrouble::None && !store.dirty(); }, store)) return 3;
    if (!store.finishSaving()) return 4;
  }
  // Read back the store file itself (a closed store leaves no live copy behind).
  if (fs::exists(mountPoint / "preferences.txt.live0") || fs::exists(mountPoint / "preferences.txt.live1")) {
    for (auto& e : fs::directory_iterator(mountPoint))
      if (e.path().filename().string().find("live") != std::string::npos) fs::remove(e.path());
  }
  PreferencesStore reopened(file, "stuntdrive");
  if (reopened.getInt("cashin") != 2500) return 5;
  ::umount(mountPoint.c_str());
  return 0;
}
}  // namespace

TEST(SaveRetry, APayoutThatMeetsAFullDiskIsSavedOnceSpaceComesBack) {
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  char tmpl[] = "/tmp/sd-fulldisk-XXXXXX";
  const fs::path mountPoint = mkdtemp(tmpl);
  const pid_t child = ::fork();
  if (child == 0) _exit(enterPrivateMounts() ? payoutOnAFullDisk(mountPoint) : 101);
  int status = 0;
  ::waitpid(child, &status, 0);
  fs::remove_all(mountPoint);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) >= 100) GTEST_SKIP() << "cannot mount a small file system here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failed at step " << WEXITSTATUS(status);
}

TEST(SaveRetry, AFailingWriteIsReportedByKindAndRetriedUntilItWorks) {
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  char tmpl[] = "/tmp/sd-retry-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  struct Case {
    int error;
    SaveTrouble trouble;
  };
  for (const Case c : {Case{ENOSPC, SaveTrouble::DiskFull}, Case{EROFS, SaveTrouble::ReadOnly}, Case{EIO, SaveTrouble::Other}}) {
    PreferencesStore store(dir / ("preferences-" + std::to_string(c.error) + ".txt"), "stuntdrive");
    std::atomic<int> failuresLeft = 3, attempts = 0;
    store.setWriteFunction([&](const fs::path& f, const std::string& text) {
      ++attempts;
      if (failuresLeft-- > 0) {
        errno = c.error;
        return false;
      }
      return eng::DurableFileWriter::writeDurably(f, text);
    });
    store.setInt("cashin", 2000);
    EXPECT_TRUE(waitFor([&] { return store.saveTrouble() == c.trouble; }, store));
    EXPECT_EQ(store.saveError(), c.error);
    EXPECT_TRUE(waitFor([&] { return store.saveTrouble() == SaveTrouble::None && !store.dirty(); }, store))
        << "saving kept failing after the write function recovered";
    EXPECT_GE(attempts.load(), 4);
    EXPECT_LE(attempts.load(), 8) << "retries wait between attempts rather than hammer the disk";
    EXPECT_TRUE(store.finishSaving());
  }
  fs::remove_all(dir);
}
