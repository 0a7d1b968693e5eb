// coursecheck: plays every course headless the way the program does, with the autopilot or the
// human-like key driver, at one or more frame rates, and prints per course and rate whether it was
// finished, in what time, and where it failed. Courses run in child processes, a few at a time.
//
//   coursecheck [--data DIR] [--rate 50|60|30|144|jitter ...] [--keys] [--full] [--sheets DIR] [--jobs N] [--vehicle N|all]
//               [--layout] [--replays DIR] [ramps:3 impossible:0 ... | path/to/course.xml ...]
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "level/CourseFile.h"
#include "level/CoursePath.h"
#include "gameplay/LevelPlacement.h"
#include "scenes/CourseBuilder.h"
#include "scenes/CustomCourseSlot.h"
#include "scenes/VehicleModels.h"
#include "app/CourseRun.h"

namespace {

// One planned run. Reading the arguments fills in mode, level and file; rate, keys and vehicle
// keep their defaults until main crosses the courses with the chosen rates and vehicles.
struct Job {
  GameplayMode mode = GameplayMode::Ramps;
  int level = 0;
  /// Frames a second, 0 for the jittering frame time.
  int rate = 50;
  bool keys = false;
  /// The showroom's number of the vehicle driven.
  int vehicle = 0;
  /// A course file (a player's course) instead of a shipped level.
  std::string file;
};

// Gives the frame time as a fraction of a second: 60 becomes "1/60".
std::string rateName(int rate) { return rate == 0 ? "jitter" : "1/" + std::to_string(rate); }

// Only these exact spellings pass, and out is left alone on a refusal. The 0 stored for jitter is
// the mark that rateName and the child process test for.
bool parseRate(const std::string& s, int& out) {
  if (s == "jitter") out = 0;
  else if (s == "50" || s == "60" || s == "30" || s == "144") out = std::atoi(s.c_str());
  else return false;
  return true;
}

const char* modeName(GameplayMode m) {
  return m == GameplayMode::Ramps ? "ramps" : (m == GameplayMode::Impossible ? "impossible" : "death");
}

// Reads MODE:LEVEL. The mode is settled first because the highest level allowed depends on it. For
// "ramps:3" the colon is at 5, so the number is read from index 6; "ramps:3x" is refused because
// the number must reach the end of the text.
bool parseJob(const std::string& s, Job& out) {
  const auto colon = s.find(':');
  if (colon == std::string::npos) return false;
  const std::string m = s.substr(0, colon);
  if (m == "ramps") out.mode = GameplayMode::Ramps;
  else if (m == "impossible") out.mode = GameplayMode::Impossible;
  else if (m == "death") out.mode = GameplayMode::Death;
  else return false;
  char* end = nullptr;
  const long n = std::strtol(s.c_str() + colon + 1, &end, 10);
  if (!end || *end || n < 0 || n >= gameplayModeInfo(out.mode).levelCount) return false;
  out.level = int(n);
  return true;
}

// One line per course, tab-separated, so the parent can read it back from the child's pipe.
std::string driverName(const Job& j) {
  std::string d = j.keys ? "keys" : "autopilot";
  // Vehicle 0 is left unnamed. Any other number is used directly as an index, so it must be below
  // kVehicleCount, which the option parsing checks.
  if (j.vehicle != 0) d += std::string(" in ") + vehicleDefs()[std::size_t(j.vehicle)].model;
  return d;
}

// The order of these 13 fields is a contract with printRow, which picks them by index, and with
// the crash line built in reap; change all three together. A tab inside the name or the failure
// text would shift the fields after it. The passed field is 1 only for a finished run with no
// failure text, and a glide share of 0.35 is sent as 35.
std::string encode(const CourseRunResult& r, const Job& j) {
  char buf[1024];
  std::snprintf(buf, sizeof buf, "%d\t%d\t%s\t%d\t%.2f\t%.0f\t%.0f\t%.0f\t%s\t%d\t%s\t%s\t%.0f", storedValue(r.mode), r.level,
                r.name.c_str(), r.finished && r.failure.empty() ? 1 : 0, r.seconds, r.progress, r.length, r.speedup, r.failure.c_str(),
                r.hits, rateName(j.rate).c_str(), driverName(j).c_str(), double(r.lowestGlideShare * 100));
  return buf;
}

// mode level name passed seconds progress length speedup failure hits rate driver glide
std::vector<std::string> fields(const std::string& line) {
  // Empty fields are kept, so "a", tab, tab, "b" gives three entries. This matters because the
  // failure text is empty on a passed run and the fields behind it must keep their index.
  std::vector<std::string> f;
  std::size_t from = 0;
  while (true) {
    const auto tab = line.find('\t', from);
    f.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) break;
    from = tab + 1;
  }
  return f;
}

void printRow(const std::string& line, const Job& job) {
  const std::vector<std::string> f = fields(line);
  // A line with too few fields is shown whole in one row rather than indexed past its end.
  if (f.size() < 13) {
    std::printf("| ? | ? | ? | ? | %s | NO | | | | | | |\n", line.c_str());
    return;
  }
  const auto mode = gameplayModeFromStored(std::atoi(f[0].c_str()));
  char course[300];
  // For a course file the mode and level are only the slot it borrows, so its path is shown
  // instead.
  if (!job.file.empty()) std::snprintf(course, sizeof course, "%s", job.file.c_str());
  else std::snprintf(course, sizeof course, "%s:%d", mode ? modeName(*mode) : "?", std::atoi(f[1].c_str()));
  // The table's columns are not in the order of the fields: driver and frame time (11 and 10) come
  // right after the name, and the failure text (8) comes last.
  std::printf("| %s | %s | %s | %s | %s | %s s | %s / %s m | %s %% | %s | %sx | %s |\n", course, f[2].c_str(), f[11].c_str(), f[10].c_str(), f[3] == "1" ? "yes" : "NO", f[4].c_str(),
              f[5].c_str(), f[6].c_str(), f[12].c_str(), f[9].c_str(), f[7].c_str(), f[8].c_str());
  std::fflush(stdout);
}

// Prints the geometry of each course without running the engine. A course that does not load is
// reported and skipped, and the result is 0 all the same.
int layout(const std::vector<Job>& jobs, const std::filesystem::path& data) {
  for (const Job& j : jobs) {
    const auto file = j.file.empty() ? courseFile(data, j.mode, j.level) : std::filesystem::path(j.file);
    const CourseParseResult parsed = loadCourseFile(file.string());
    if (!parsed.course) {
      std::printf("%s %d: %s\n", modeName(j.mode), j.level, parsed.error.c_str());
      continue;
    }
    // A player's course ends at its own end point, as the game lays it.
    const LevelPlacement& row = levelPlacements(j.mode)[std::size_t(j.level)];
    const CoursePath path = j.file.empty() ? layCourse(*parsed.course, courseStartPose(), {row.endpoint, row.endpointYaw})
                                           : layPlayerCourse(*parsed.course);
    std::printf("%s %d \"%s\": %.0f m, lowest %.0f, highest %.0f, finish grade %.3f%s%s\n", modeName(j.mode), j.level,
                parsed.course->name.c_str(), path.length, path.lowest.y, path.highest.y, path.finishGrade,
                path.error.empty() ? "" : " ERROR ", path.error.c_str());
    for (const auto& w : path.warnings) std::printf("  warning: %s\n", w.c_str());
    // A piece ends where the next one starts. With starts 0, 40 and 100 over 100 samples, piece 0
    // ends at sample 40, and piece 1 is held to the last sample, 99.
    for (std::size_t k = 0; k + 1 < path.pieceStart.size(); ++k) {
      const std::size_t at = std::min(path.pieceStart[k + 1], path.samples.size() - 1);
      // Catches a path without samples: size() - 1 then wraps to a huge value, the minimum picks
      // the piece start, and this test stops before the read.
      if (at >= path.samples.size()) break;
      const PathSample& s = path.samples[at];
      // The heading is in degrees, 0 along +z and 90 along +x, as x is passed to atan2 first.
      std::printf("  %2zu <%s> line %d ends at (%.0f, %.1f, %.0f) heading %.0f, %.0f m\n", k, pieceKindName(parsed.course->pieces[k].kind),
                  parsed.course->pieces[k].line, s.position.x, s.position.y, s.position.z,
                  std::atan2(s.forward.x, s.forward.z) * 57.2958, s.distance);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CourseRunSettings settings;
  // A tool of the build tree: the source tree's data unless told otherwise.
  settings.dataFolder = SD_DATA_DIR;
  int jobsAtOnce = 4;
  bool layoutOnly = false, keys = false, full = false;
  std::vector<int> rates;
  std::vector<int> vehicles;
  bool everyVehicle = false;
  std::vector<Job> courses;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves i past the value so that the loop does not read it as a course. At the end of the
    // arguments it gives an empty string, which --rate, --vehicle and --sheets refuse and --jobs
    // turns into 1.
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    int rate = 0;
    if (a == "--data") settings.dataFolder = next();
    else if (a == "--rate") {
      const std::string v = next();
      if (!parseRate(v, rate)) {
        std::fprintf(stderr, "coursecheck: bad --rate '%s' (50, 60, 30, 144 or jitter)\n", v.c_str());
        return 2;
      }
      rates.push_back(rate);
    } else if (a == "--jobs") jobsAtOnce = std::max(1, std::atoi(next().c_str()));
    else if (a == "--vehicle") {
      const std::string v = next();
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      // "all" has to be tested before the number check, which would refuse it for its leftover
      // letters.
      if (v == "all") everyVehicle = true;
      else if (v.empty() || *end || n < 0 || n >= kVehicleCount) {
        std::fprintf(stderr, "coursecheck: bad --vehicle '%s' (0..%d, or all)\n", v.c_str(), kVehicleCount - 1);
        return 2;
      } else vehicles.push_back(int(n));
    }
    else if (a == "--timeout") settings.timeout = std::strtof(next().c_str(), nullptr);
    else if (a == "--layout") layoutOnly = true;
    else if (a == "--keys") keys = true;
    else if (a == "--sheets") {
      const std::string v = next();
      if (v.empty()) {
        std::fprintf(stderr, "coursecheck: --sheets needs a folder\n");
        return 2;
      }
      settings.sheetFolder = v;
    }
    else if (a == "--full") full = true;
    else if (a == "--replays") settings.replayFolder = next();
    else if (a == "--help") {
      std::puts(
          "coursecheck [--data DIR] [--rate 50|60|30|144|jitter ...] [--keys] [--full] [--sheets DIR] [--jobs N] [--vehicle N]\n"
          "            [--timeout S] [--layout] [--replays DIR] [MODE:LEVEL ... | FILE.xml ...]\n"
          "  --rate   frames a second (repeatable; default 50); jitter draws each frame from 1/144 to 1/30 s\n"
          "  --keys   the human-like driver on the keyboard instead of the autopilot\n"
          "  --sheets a contact sheet per course in DIR: the course from above, pieces named, 8 frames along the way\n"
          "  --full   every rate with the autopilot, the key driver on every Ramps course and Impossible 1-6, and\n"
          "           the autopilot in every vehicle on every Ramps course (the bike at jitter too)\n"
          "  --vehicle the showroom's vehicle to drive (repeatable; the bike with its rider), or all of them\n"
          "  --replays DIR  write each run as a replay file into DIR");
      return 0;
    } else {
      // Whatever is not a known option is taken as a course, so a mistyped option ends in the bad
      // course message with exit code 2.
      Job j{};
      if (a.size() > 4 && a.ends_with(".xml")) {
        // A course file: the loader's verdict first, so a damaged one says why at once.
        const CourseParseResult parsed = loadCourseFile(a);
        if (!parsed.course) {
          std::fprintf(stderr, "coursecheck: %s\n", parsed.error.c_str());
          return 2;
        }
        j.file = a;
        // The course's theme decides which shipped slot it borrows. That mode and level also
        // decide whether --full adds key driver and other vehicle runs for the file.
        const CustomCourseRun slot = customSlotOf(parsed.course->theme);
        j.mode = slot.mode;
        j.level = slot.level;
      } else if (!parseJob(a, j)) {
        std::fprintf(stderr, "coursecheck: bad course '%s' (ramps:0..17, impossible:0..12, death:0..3, or a course file FILE.xml)\n",
                     a.c_str());
        return 2;
      }
      courses.push_back(j);
    }
  }
  if (courses.empty())
    for (const auto& m : gameplayModes())
      for (int n = 0; n < m.levelCount; ++n) {
        Job j;
        j.mode = m.mode;
        j.level = n;
        courses.push_back(j);
      }
  // Leaves before any job is built, so rates, vehicles and drivers have no effect on a layout.
  if (layoutOnly) return layout(courses, settings.dataFolder);
  if (rates.empty()) rates.push_back(50);
  // Replaces any --rate given on the command line.
  if (full) rates = {50, 60, 30, 144, 0};
  if (everyVehicle) {
    // Drops numbers given one by one, so "--vehicle 2 --vehicle all" does not drive vehicle 2
    // twice.
    vehicles.clear();
    for (int v = 0; v < kVehicleCount; ++v) vehicles.push_back(v);
  }
  if (vehicles.empty()) vehicles.push_back(0);
  std::vector<Job> jobs;
  for (int vehicle : vehicles)
    for (int rate : rates)
      for (Job j : courses) {
        j.rate = rate;
        // With --full this cross product is left to the autopilot even if --keys was given; the
        // key driver's runs are added separately below.
        j.keys = keys && !full;
        j.vehicle = vehicle;
        jobs.push_back(j);
      }
  // The human-like driver must manage the Ramps courses and the first six Impossible ones.
  if (full)
    for (Job j : courses)
      if (j.mode == GameplayMode::Ramps || (j.mode == GameplayMode::Impossible && j.level < 6)) {
        // The copies still have the default rate of 50 and vehicle 0, so each of these courses
        // gets one key driver run, not one per rate.
        j.keys = true;
        jobs.push_back(j);
      }
  // Every vehicle must manage every Ramps course with the autopilot (the first car has had its runs
  // above); the bike, riding on physics of its own, with the jittering frame time as well.
  if (full && vehicles == std::vector<int>{0})
    for (int vehicle = 1; vehicle < kVehicleCount; ++vehicle)
      for (int rate : {50, 0})
        for (Job j : courses)
          if (j.mode == GameplayMode::Ramps && (rate == 50 || vehicle == kBikeVehicle)) {
            j.rate = rate;
            j.vehicle = vehicle;
            jobs.push_back(j);
          }

  std::printf(
      "| course | name | driver | frames | passed | time | reached | smallest glide | obstacle hits | sim speed | where it failed |\n"
      "|---|---|---|---|---|---|---|---|---|---|---|\n");
  // Flushed before the first fork, so no child inherits a copy of the unprinted header.
  std::fflush(stdout);
  struct Running {
    pid_t pid;
    int fd;
    Job job;
  };
  std::vector<Running> running;
  std::size_t nextJob = 0;
  int failures = 0;
  // Reads the pipe to its end before waiting, so a child can never be stuck on a full pipe while
  // the parent waits for it. The end comes only once every write end is closed, which is why the
  // parent closes its own right after the fork.
  auto reap = [&](Running& r) {
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(r.fd, buf, sizeof buf)) > 0) out.append(buf, std::size_t(n));
    close(r.fd);
    int status = 0;
    waitpid(r.pid, &status, 0);
    while (!out.empty() && (out.back() == '\n')) out.pop_back();
    // A child ended by a signal counts as crashed even if its line had arrived, and so does one
    // that exits without writing. The line made here has the same 13 fields, with passed at 0, so
    // the row and the count need no special case.
    if (out.empty() || !WIFEXITED(status)) {
      char line[300];
      std::snprintf(line, sizeof line, "%d\t%d\t?\t0\t0\t0\t0\t0\tthe run crashed (status %d)\t0\t%s\t%s\t0", storedValue(r.job.mode),
                    r.job.level, status, rateName(r.job.rate).c_str(), driverName(r.job).c_str());
      out = line;
    }
    if (const auto f = fields(out); f.size() < 13 || f[3] != "1") ++failures;
    printRow(out, r.job);
  };
  while (nextJob < jobs.size() || !running.empty()) {
    // Tops up to the limit, after which the oldest run is waited for. With four at once and the
    // first the slowest, the other three may finish early, their lines waiting in their pipes, but
    // a fifth starts only after the first is read.
    while (nextJob < jobs.size() && int(running.size()) < jobsAtOnce) {
      int fds[2];
      if (pipe(fds) != 0) return 2;
      const Job job = jobs[nextJob++];
      // A process of its own gives each run fresh global state, and a crash costs one row instead
      // of the whole check.
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        CourseRunSettings run = settings;
        run.vehicle = job.vehicle;
        run.keys = job.keys;
        run.jitter = job.rate == 0;
        // Rate 0 is the jitter mark and must stay out of the division. A rate of 50 gives 0.02 s a
        // frame.
        run.frameTime = job.rate == 0 ? 0.02f : 1.0f / float(job.rate);
        const CourseRunResult result = job.file.empty() ? runCourse(job.mode, job.level, run) : runCourseFile(job.file, run);
        const std::string line = encode(result, job) + "\n";
        // Exit code 3 leaves the pipe empty, which reap reports as a crash.
        if (write(fds[1], line.data(), line.size()) < 0) _exit(3);
        close(fds[1]);
        // _exit ends the child here, without flushing output buffers copied from the parent and
        // without going on to start jobs itself.
        _exit(0);
      }
      close(fds[1]);
      running.push_back({pid, fds[0], job});
    }
    // Results come back in the order the courses were started.
    reap(running.front());
    running.erase(running.begin());
  }
  std::printf("\n%d of %zu runs not passed\n", failures, jobs.size());
  // 0 means every run passed and 1 that some did not; 2 is kept for bad arguments or a pipe that
  // could not be made.
  return failures == 0 ? 0 : 1;
}
