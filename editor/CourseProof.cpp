// The two drivers run as children of the program, each with its own pipe. The pipes are read without
// waiting and the children reaped without waiting, so a frame that polls costs a few system calls.
#include "editor/CourseProof.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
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
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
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
