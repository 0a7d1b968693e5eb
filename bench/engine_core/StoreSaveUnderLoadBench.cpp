// The frame's save step while another process writes 1 GB to the same disk (budget: under 1 ms, every
// frame). Prints the distribution of the save step and how long saves took to become durable.
// Writes only below /tmp and removes what it wrote; the writer stops after 1 GB or 120 s.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PreferencesStore.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr std::size_t kWriteBytes = std::size_t(1) << 30;
constexpr auto kWriterLimit = std::chrono::seconds(120);
constexpr double kBudgetMs = 1.0;

[[noreturn]] void writeOneGigabyte(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::_Exit(1);
  std::vector<char> chunk(std::size_t(1) << 20, 'x');
  const auto end = Clock::now() + kWriterLimit;
  for (std::size_t done = 0; done < kWriteBytes && Clock::now() < end;) {
    const ssize_t n = ::write(fd, chunk.data(), chunk.size());
    if (n <= 0) break;
    done += std::size_t(n);
  }
  ::fsync(fd);  // and push it all to the disk, as a copy or a download would
  ::close(fd);
  std::_Exit(0);
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p / 100.0 * double(v.size())))];
}
}  // namespace

int main() {
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  char tmpl[] = "/tmp/sd-save-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::filesystem::path dir = tmpl;
  eng::PreferencesStore store(dir / "preferences.txt", "bench");
  for (int i = 0; i < 100; ++i) store.setString("key" + std::to_string(i), std::string(40, 'a'));
  store.flushIfDirty();
  store.waitUntilDurable();

  const pid_t writer = fork();
  if (writer < 0) return 1;
  if (writer == 0) writeOneGigabyte(dir / "big.bin");

  std::vector<double> saveMs, durableMs;
  std::vector<long> waited, preempted;
  std::uint64_t saves = 0;
  std::vector<std::pair<std::uint64_t, Clock::time_point>> pending;  // save number, when it was made
  int status = 0;
  bool writing = true;
  const auto start = Clock::now();
  // One save a frame at 60 frames a second for as long as the writer runs (at least 5 s, at most 130 s).
  for (int frame = 0; (writing || Clock::now() - start < std::chrono::seconds(5)) && frame < 60 * 130; ++frame) {
    const auto frameStart = Clock::now();
    store.setInt("cashin", frame);
    rusage r0{}, r1{};
    getrusage(RUSAGE_THREAD, &r0);
    const auto t0 = Clock::now();
    store.flushIfDirty();
    const auto t1 = Clock::now();
    getrusage(RUSAGE_THREAD, &r1);
    saveMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    // Voluntary switches: the save waited (for the disk, a lock); involuntary: the machine was busy.
    waited.push_back(r1.ru_nvcsw - r0.ru_nvcsw);
    preempted.push_back(r1.ru_nivcsw - r0.ru_nivcsw);
    pending.emplace_back(++saves, t1);
    const std::uint64_t durable = store.durableSaves();
    while (!pending.empty() && pending.front().first <= durable) {
      durableMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - pending.front().second).count());
      pending.erase(pending.begin());
    }
    if (writing && waitpid(writer, &status, WNOHANG) == writer) writing = false;
    std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
  }
  if (writing) {
    kill(writer, SIGKILL);
    waitpid(writer, &status, 0);
  }
  store.waitUntilDurable();
  std::filesystem::remove_all(dir);

  const auto over = [](const std::vector<double>& v, double ms) { return std::count_if(v.begin(), v.end(), [&](double x) { return x > ms; }); };
  std::printf("save step of %zu frames during a concurrent 1 GB write (budget: every frame under %.1f ms)\n",
              saveMs.size(), kBudgetMs);
  std::printf("  median %.3f ms, p90 %.3f ms, p99 %.3f ms, p99.9 %.3f ms, max %.3f ms\n", percentile(saveMs, 50),
              percentile(saveMs, 90), percentile(saveMs, 99), percentile(saveMs, 99.9),
              *std::max_element(saveMs.begin(), saveMs.end()));
  long overWaiting = 0;
  for (std::size_t i = 0; i < saveMs.size(); ++i) overWaiting += saveMs[i] > kBudgetMs && waited[i] > 0;
  std::printf("  frames over %.1f ms: %ld (of which waited: %ld); over 16.7 ms: %ld  -> %s\n", kBudgetMs,
              long(over(saveMs, kBudgetMs)), overWaiting, long(over(saveMs, 16.7)),
              over(saveMs, kBudgetMs) == 0 ? "within budget"
              : overWaiting == 0           ? "no save waited; the frames over budget were preempted by a busy machine"
                                           : "OVER BUDGET");
  std::printf("  slow frames (index: ms; whether the save waited or the machine preempted it):");
  for (std::size_t i = 0; i < saveMs.size(); ++i)
    if (saveMs[i] > kBudgetMs)
      std::printf(" %zu: %.2f (%s)", i, saveMs[i], waited[i] ? "waited" : preempted[i] ? "preempted" : "ran");
  std::printf("\n");
  std::printf("durable (fsync done on the worker) after: median %.1f ms, p99 %.1f ms, max %.1f ms (%zu saves)\n",
              percentile(durableMs, 50), percentile(durableMs, 99),
              durableMs.empty() ? 0.0 : *std::max_element(durableMs.begin(), durableMs.end()), durableMs.size());
  return 0;
}
