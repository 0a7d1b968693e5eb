// The two drivers run as children of the program, each with its own pipe. The pipes are read without
// waiting and the children reaped without waiting, so a frame that polls costs a few system calls.
#include "editor/CourseProof.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

extern char** environ;

namespace {
// How far below the editor the proof runs (nice steps).
constexpr int kProofNiceness = 10;
}  // namespace

namespace CourseProofLines {

std::string progress(float share) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "progress %.3f", double(std::clamp(share, 0.0f, 1.0f)));
  return buf;
}

std::string finished(float seconds) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "finished %.2f", double(seconds));
  return buf;
}

std::string failed(std::optional<std::size_t> piece, std::string_view why) {
  std::string text(why);
  std::replace(text.begin(), text.end(), '\n', ' ');
  return "failed " + (piece ? std::to_string(*piece) : std::string("-1")) + " " + text;
}

}  // namespace CourseProofLines

namespace {

std::optional<double> number(std::string_view s) {
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

CourseProof::CourseProof(std::filesystem::path program) : program_(std::move(program)) {}

CourseProof::~CourseProof() {
  cancel();
  removeWorkFolder();
}

std::filesystem::path CourseProof::runningProgram() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self;
}

void CourseProof::removeWorkFolder() {
  std::error_code ec;
  if (!workFolder_.empty()) std::filesystem::remove_all(workFolder_, ec);
  workFolder_.clear();
}

bool CourseProof::start(const std::filesystem::path& courseFile, int vehicle) {
  cancel();
  removeWorkFolder();
  error_.clear();
  for (Driver& d : drivers_) d = Driver{};
  if (program_.empty()) {
    error_ = "the program to run the check is unknown";
    return false;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "stuntdrive-check-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error_ = std::string("no folder for the check: ") + std::strerror(errno);
    return false;
  }
  workFolder_ = pattern;
  const std::filesystem::path copy = workFolder_ / "course.xml";
  std::error_code ec;
  std::filesystem::copy_file(courseFile, copy, ec);
  if (ec) {
    error_ = "cannot copy " + courseFile.string() + ": " + ec.message();
    removeWorkFolder();
    return false;
  }
  if (!launch(drivers_[0], "auto", vehicle) || !launch(drivers_[1], "keys", vehicle)) {
    cancel();
    removeWorkFolder();
    return false;
  }
  return true;
}

bool CourseProof::launch(Driver& driver, const char* name, int vehicle) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error_ = std::string("no pipe for the check: ") + std::strerror(errno);
    return false;
  }
  // The argument list is fixed: no shell, and the only outside text is the copy's own path.
  const std::string program = program_.string(), file = (workFolder_ / "course.xml").string();
  const std::string vehicleText = std::to_string(std::max(0, vehicle));
  const std::string data = (workFolder_ / name).string();
  std::vector<std::string> args = {program,  "--headless", "--prove-course", file,       "--driver",
                                   name,     "--vehicle",  vehicleText,      "--data-dir", data};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The proof runs two full games at once; niced, they take only what the editor's frame leaves over.
  errno = 0;
  const int own = getpriority(PRIO_PROCESS, 0);
  const int lower = std::min(19, (errno == 0 ? own : 0) + kProofNiceness);
  // A second pipe, closed by a successful exec, carries the exec's error back, so a missing program is
  // told at once as before.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    close(fds[0]);
    close(fds[1]);
    error_ = std::string("no pipe for the check: ") + std::strerror(errno);
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // The child: only calls that are safe between fork and exec.
    const int in = open("/dev/null", O_RDONLY), out = open("/dev/null", O_WRONLY);
    if (in >= 0) dup2(in, STDIN_FILENO);
    if (out >= 0) dup2(out, STDERR_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    setpriority(PRIO_PROCESS, 0, lower);
    execve(program.c_str(), argv.data(), environ);
    const int why = errno;
    (void)!write(report[1], &why, sizeof why);
    _exit(127);
  }
  const int forkError = errno;
  close(fds[1]);
  close(report[1]);
  int failed = pid < 0 ? forkError : 0;
  if (pid > 0) {
    int why = 0;
    ssize_t n;
    while ((n = ::read(report[0], &why, sizeof why)) < 0 && errno == EINTR) {}
    if (n == ssize_t(sizeof why)) {
      failed = why;
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }
  }
  close(report[0]);
  if (failed != 0) {
    close(fds[0]);
    error_ = "cannot start " + program + ": " + std::strerror(failed);
    return false;
  }
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  driver.pid = pid;
  driver.pipe = fds[0];
  return true;
}

void CourseProof::poll() {
  for (Driver& d : drivers_) {
    if (d.pid < 0) continue;
    read(d);
    int status = 0;
    const pid_t r = waitpid(d.pid, &status, WNOHANG);
    if (r == d.pid) {
      read(d);  // what it wrote just before it ended
      ended(d, status);
    } else if (r < 0 && errno != EINTR) {
      ended(d, -1);
    }
  }
}

void CourseProof::read(Driver& d) {
  if (d.pipe < 0) return;
  char buf[4096];
  while (true) {
    const ssize_t n = ::read(d.pipe, buf, sizeof buf);
    if (n > 0) {
      d.buffer.append(buf, std::size_t(n));
      // A child that writes without line ends is not ours to keep in memory.
      if (d.buffer.size() > 64 * 1024) d.buffer.erase(0, d.buffer.size() - 64 * 1024);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // nothing more now (EAGAIN) or the end of the pipe
  }
  std::size_t nl;
  while ((nl = d.buffer.find('\n')) != std::string::npos) {
    line(d, d.buffer.substr(0, nl));
    d.buffer.erase(0, nl + 1);
  }
}

void CourseProof::line(Driver& d, const std::string& text) {
  const std::string_view t = text;
  if (t.starts_with("progress ")) {
    if (const auto v = number(t.substr(9))) d.progress = float(std::clamp(*v, 0.0, 1.0));
  } else if (t.starts_with("finished ")) {
    d.result.finished = true;
    d.result.seconds = float(number(t.substr(9)).value_or(0));
    d.progress = 1;
  } else if (t.starts_with("failed ")) {
    const std::string_view rest = t.substr(7);
    const std::size_t space = rest.find(' ');
    const auto piece = number(rest.substr(0, space));
    if (piece && *piece >= 0) d.result.failedPiece = std::size_t(*piece);
    d.result.finished = false;
    d.result.why = space == std::string_view::npos ? "did not finish" : std::string(rest.substr(space + 1));
  }
}

void CourseProof::ended(Driver& d, int status) {
  if (d.pipe >= 0) close(d.pipe);
  d.pipe = -1;
  d.pid = -1;
  d.result.done = true;
  if (d.result.finished || !d.result.why.empty()) return;
  // No verdict from the child: it was killed or crashed.
  char why[96];
  if (status >= 0 && WIFSIGNALED(status)) std::snprintf(why, sizeof why, "the check stopped (signal %d)", WTERMSIG(status));
  else if (status >= 0 && WIFEXITED(status)) std::snprintf(why, sizeof why, "the check ended without a result (status %d)", WEXITSTATUS(status));
  else std::snprintf(why, sizeof why, "the check was lost");
  d.result.why = why;
}

void CourseProof::stop(Driver& d) {
  if (d.pid < 0) return;
  kill(d.pid, SIGKILL);
  int status = 0;
  // A killed child ends at once; this wait only collects it.
  while (waitpid(d.pid, &status, 0) < 0 && errno == EINTR) {}
  if (d.pipe >= 0) close(d.pipe);
  d.pipe = -1;
  d.pid = -1;
  d.result.done = true;
  if (!d.result.finished && d.result.why.empty()) d.result.why = "cancelled";
}

void CourseProof::cancel() {
  for (Driver& d : drivers_) stop(d);
}

float CourseProof::progress() const {
  float sum = 0;
  for (const Driver& d : drivers_) sum += d.result.done ? 1 : d.progress;
  return sum / 2;
}

bool CourseProof::running() const { return drivers_[0].pid >= 0 || drivers_[1].pid >= 0; }
