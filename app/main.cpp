// The stuntdrive program: parses options, sets up the engine and runs the game, a script or a headless demo.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/CourseProofChild.h"
#include "app/DataFolderCheck.h"
#include "app/DataLocation.h"
#include "app/GameSetup.h"
#include "app/Identity.h"
#include "app/Options.h"
#include "app/SaveTroubleNotice.h"
#include "app/Services.h"
#include "editor/PlayerCourses.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ScriptRunner.h"
#include "scenes/EditorSceneCommands.h"
#include "scenes/ReplaySetup.h"

namespace {
// A run whose latest progress could not be written says so to whatever started it.
constexpr int kExitUnsavedProgress = 3;

// Only the environment is read and no connection is tried. A variable that is set but empty counts
// as no display, and main then runs headless even without being asked to.
bool haveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// Text that is a number to its last character is a scene index, anything else a name: "3" loads
// index 3, "3b" the scene called 3b. The empty check is needed because strtol leaves end at the
// terminator for an empty string too, which would otherwise pass as index 0.
bool startScene(eng::Engine& engine, const std::string& which) {
  char* end = nullptr;
  long index = std::strtol(which.c_str(), &end, 10);
  if (end && *end == '\0' && !which.empty()) return engine.loadSceneNow(int(index));
  return engine.loadSceneNow(which);
}
}  // namespace

// Exit codes: 2 when the arguments, folders, import or start fail, 0 after help or an import, and
// otherwise the script's status or 3 for unsaved progress. A course proof returns its own code.
int main(int argc, char** argv) {
  Options options;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (auto error = parseOptions(args, options)) {
    std::fprintf(stderr, "stuntdrive: %s\n\n%s", error->c_str(), usageText());
    return 2;
  }
  // Answered before the data search, so help works where no data folder can be found.
  if (options.help) {
    std::fputs(usageText(), stdout);
    return 0;
  }
  const bool headless = options.headless || !haveDisplay();

  const DataSearch data = findData(currentDataPlaces(argc > 0 ? argv[0] : nullptr));
  if (!data.found) {
    std::fprintf(stderr, "stuntdrive: %s\n", describeSearch(data).c_str());
    return 2;
  }

  // The editor's proof: a run of its own, with nothing of the player's.
  if (options.proveCourse) return proveCourse(*data.found, options);

  eng::EngineSettings settings;
  settings.headless = headless;
  settings.appName = identity::kAppName;
  settings.persistentDataPath =
      options.dataDir ? *options.dataDir : eng::AppFacilities::defaultPersistentDataPath(identity::kAppName);
  settings.dataPath = *data.found;
  settings.platform = options.platform;
  if (options.seed) settings.seed = *options.seed;
  settings.fixedFrameTime = options.fixedDt;
  // A headless demo run without a script steps at 60 frames a second so that it ends quickly.
  if (headless && !options.script && !settings.fixedFrameTime) settings.fixedFrameTime = 1.0f / 60.0f;

  // Checked before the import, the log file and the engine, since all three are given this folder.
  if (auto problem = dataFolderProblem(settings.persistentDataPath)) {
    std::fprintf(stderr, "stuntdrive: %s\n", problem->c_str());
    return 2;
  }
  if (options.importCourse) {
    const ImportOutcome imported = importCourseFile(settings.persistentDataPath, *options.importCourse);
    if (!imported.ok) {
      std::fprintf(stderr, "stuntdrive: not imported: %s\n", imported.error.c_str());
      return 2;
    }
    std::printf("imported %s as %s\n", options.importCourse->c_str(), imported.file.c_str());
    return 0;
  }
  // Before the engine: it reads the store, and a damaged store must be reported in the log file too.
  eng::Log::instance().openFile(settings.persistentDataPath / (std::string(identity::kAppName) + ".log"));
  eng::Engine engine(settings);
  setUpGame(engine, options, headless);

  if (options.replay) {
    // An empty string means the replay is ready; any other text is the reason it is not.
    if (std::string why = prepareReplayFile(engine, *options.replay); !why.empty()) {
      std::fprintf(stderr, "stuntdrive: %s: %s\n", options.replay->c_str(), why.c_str());
      engine.shutdown();
      return 2;
    }
  }
  if (options.edit) {
    if (std::string why = prepareEditor(engine, options.editFile); !why.empty()) {
      std::fprintf(stderr, "stuntdrive: %s\n", why.c_str());
      engine.shutdown();
      return 2;
    }
  }
  // A replay outranks the editor, and the editor a named scene. With none of them, "0" goes
  // through startScene as index 0.
  const std::string first = options.replay ? "GamePlay" : options.edit ? "Editor" : options.scene ? *options.scene : "0";
  // A scene index from the options replaces the name chosen above, except for a replay, which has
  // to start in GamePlay.
  if (!(options.sceneIndex && !options.replay ? engine.loadSceneNow(*options.sceneIndex) : startScene(engine, first))) {
    std::fprintf(stderr, "stuntdrive: cannot start scene %s\n", first.c_str());
    return 2;
  }

  int status = 0;
  if (options.script) {
    eng::ScriptRunner runner(engine);
    addScriptCommands(runner);
    std::string error;
    if (!runner.loadFile(*options.script, error)) {
      std::fprintf(stderr, "stuntdrive: %s\n", error.c_str());
      return 2;
    }
    status = runner.run();
  } else if (headless) {
    // The set tells whether a scene was seen before, and the vector keeps the order of first
    // visits, which the set would lose by sorting.
    std::set<std::string> seen;
    std::vector<std::string> order;
    // Adding a half rounds to the nearest frame: 10 s at 1/60 s is 600 frames, even if the
    // division lands just below and would be cut to 599.
    const long frames = long(options.runSeconds / *settings.fixedFrameTime + 0.5f);
    for (long i = 0; i < frames && !engine.quitRequested(); ++i) {
      engine.step();
      const std::string& name = engine.currentScene()->name();
      if (seen.insert(name).second) order.push_back(name);
    }
    std::string scenes;
    for (const auto& n : order) scenes += (scenes.empty() ? "" : ", ") + n;
    // The count comes from the engine, not from the planned number, because a quit request can end
    // the loop early.
    std::printf("headless run: %ld frames, %.1f s of game time; scenes visited: %s\n", long(engine.time().frameCount()),
                engine.time().time(), scenes.c_str());
  } else {
    while (!engine.quitRequested()) engine.step();
  }
  // Must come before shutdown, as closing screenshots still need a running engine.
  finishServices(engine, options);
  engine.shutdown();
  // Asked only after shutdown, so that a write failing as late as that is still reported. The
  // engine object, and its store with it, lives until main returns.
  if (const std::string notice = SaveTroubleNotice::textFor(engine.store().saveTrouble(), engine.store().saveError());
      !notice.empty()) {
    std::fprintf(stderr, "stuntdrive: %s; the latest progress is not in %s\n", notice.c_str(),
                 engine.store().path().c_str());
    // A script's own failure code is kept: status 1 stays 1, and only 0 becomes 3.
    if (status == 0) status = kExitUnsavedProgress;
  }
  return status;
}
