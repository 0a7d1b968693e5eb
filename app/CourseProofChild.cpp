#include "app/CourseProofChild.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

#include "app/CourseRun.h"
#include "app/Options.h"
#include "editor/CourseProof.h"
#include "scenes/VehicleModels.h"

namespace {
void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// The run keeps its store and replays in a folder of its own, never the player's: the one the proof
// gives (inside its own work folder, which it removes however the run ends), or a temporary one.
struct ScratchFolder {
  std::filesystem::path path;
  bool own = false;
  explicit ScratchFolder(const std::optional<std::filesystem::path>& given) {
    std::error_code ec;
    if (given && std::filesystem::create_directories(*given, ec)) {
      path = *given;
      return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "stuntdrive-proof-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
      path = pattern;
      own = true;
    }
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (own) std::filesystem::remove_all(path, ec);
  }
};
}  // namespace

int proveCourse(const std::filesystem::path& dataFolder, const Options& options) {
  ScratchFolder scratch(options.dataDir);
  if (scratch.path.empty()) {
    say(CourseProofLines::failed(std::nullopt, "no folder for the run"));
    return 2;
  }
  CourseRunSettings settings;
  settings.dataFolder = dataFolder;
  settings.persistentFolder = scratch.path;
  settings.keys = options.proveWithKeys;
  // The drivers steer cars; a bike or a number past the showroom is proven in the first car.
  settings.vehicle = options.proveVehicle < kVehicleCount && options.proveVehicle != kBikeVehicle ? options.proveVehicle : 0;
  settings.onProgress = [](float progress, float length) { say(CourseProofLines::progress(length > 0 ? progress / length : 0)); };
  const CourseRunResult r = runCourseFile(*options.proveCourse, settings);
  if (r.finished && r.failure.empty()) {
    say(CourseProofLines::finished(r.seconds));
    return 0;
  }
  say(CourseProofLines::failed(r.failedPiece, r.failure.empty() ? "did not finish" : r.failure));
  return r.length > 0 ? 1 : 2;
}
