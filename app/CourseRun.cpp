// Plays one course as the program does; ends at the finish, a failure, a standstill or the timeout.
#include "app/CourseRun.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "app/GameSetup.h"
#include "editor/CustomRun.h"
#include "app/Services.h"
#include "engine/core/Engine.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplaySaver.h"
#include "engine/core/Log.h"
#include "engine/core/ScriptRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/WindowPlatform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "bike/BikeController.h"
#include "bike/BikeCourseRider.h"
#include "level/CourseAutopilot.h"
#include "level/CourseKeyDriver.h"
#include "level/CourseTrack.h"
#include "level/player_Car.h"
#include "packages/cars/CarController.h"
#include "progress/ProgressKeys.h"
#include "scenes/CustomCourseSlot.h"
#include "app/CourseSheet.h"
#include "app/GlideFraming.h"

namespace {

// The finish trigger's volume: 14 m wide, 6 m high, 12 m deep, standing on the end point.
bool insideFinish(const eng::Object& endpoint, const eng::Vec3& p) {
  // The point is taken into the end point's own frame, so the volume turns with the end point. A
  // point up to 0.5 below its origin still counts as having arrived.
  const eng::Vec3 local = endpoint.transform().inverseTransformPoint(p);
  return std::abs(local.x) <= 7 && local.y >= -0.5f && local.y <= 6 && std::abs(local.z) <= 6;
}

bool insideBox(const eng::BoxCollider& box, const eng::Vec3& p) {
  // The collider's centre and size are in its own frame, so the point is moved there first and the
  // centre subtracted. A point exactly on a face counts as inside.
  const eng::Vec3 local = box.transform().inverseTransformPoint(p) - box.center();
  const eng::Vec3 half = box.size() * 0.5f;
  return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

// Counts the car's hits on Death-mode obstacles (what drains the health bar), whoever else listens.
class ObstacleHits : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "ObstacleHits"; }
  int hits = 0;

 protected:
  void onCollisionEnter(const eng::Collision& c) override {
    // The collider hit may sit on a child of the obstacle, so the search climbs the parents. It
    // stops at the first match, so one contact adds one hit however deep the nesting.
    for (eng::Object* o = c.gameObject; o; o = o->parent())
      if (o->name() == "DeathObstacle") {
        ++hits;
        return;
      }
  }
};

// False for an object the scene does not have, and for one hidden by an inactive parent.
bool active(eng::Scene& scene, const char* name) {
  eng::Object* o = scene.findAny(name);
  return o && o->activeInHierarchy();
}

std::string where(const CourseTrack& track, float along) {
  const CoursePath& path = *track.path;
  const PathSample& s = sampleAt(path, along);
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(0);
  const CoursePiece& piece = track.course->pieces[std::size_t(s.piece)];
  out << "piece " << s.piece << " <" << pieceKindName(piece.kind) << "> line " << piece.line << ", " << along << " m";
  return out.str();
}

// Where the driver is along the line, whichever of the three drives: the cars' autopilot, the key
// driver or the bike's rider.
struct Driver {
  CourseAutopilot* pilot = nullptr;
  CourseKeyDriver* keys = nullptr;
  BikeCourseRider* rider = nullptr;
  // The autopilot's car comes first, then the key driver's. Null means that neither has a car yet,
  // or that the bike's rider drives, and the methods below fall back to the rider on null.
  cars::CarController* car() const { return pilot && pilot->car ? pilot->car : (keys ? keys->car : nullptr); }
  /// The vehicle driven, once a driver has taken it.
  eng::Object* vehicle() const {
    if (cars::CarController* c = car()) return &c->object();
    return rider && rider->enabled() && rider->bike ? &rider->bike->object() : nullptr;
  }
  float speedKmh() const { return car() ? car()->speedKmh() : (rider && rider->bike ? rider->bike->bikeSpeed : 0); }
  bool crashed() const { return !car() && rider && rider->bike && rider->bike->crashed; }
  // When car() is set but the autopilot has no car, the car came from the key driver, so keys is
  // not null in that branch. offLine chooses in the same way.
  float progress() const { return car() ? (pilot && pilot->car ? pilot->progress() : keys->progress()) : (rider ? rider->progress() : 0); }
  float offLine() const { return car() ? (pilot && pilot->car ? pilot->offLine() : keys->offLine()) : (rider ? rider->offLine() : 0); }
};

// The piece a "FILE:LINE: why" message names, when it names one of the file's pieces.
std::optional<std::size_t> pieceNamedBy(const std::string& file, const std::string& error) {
  // For the file "my.course" and the error "my.course:12: too steep", atoi starts just past the
  // first colon and stops at the second, giving 12. Text without a number gives 0, which is turned
  // down below.
  if (!error.starts_with(file + ":")) return std::nullopt;
  const int line = std::atoi(error.c_str() + file.size() + 1);
  // The message holds only a line number, so the file is parsed again to find the piece written on
  // that line. A file that does not parse names no piece.
  const CourseParseResult parsed = loadCourseFile(file);
  if (!parsed.course || line <= 0) return std::nullopt;
  for (std::size_t k = 0; k < parsed.course->pieces.size(); ++k)
    if (parsed.course->pieces[k].line == line) return k;
  return std::nullopt;
}

// The player's way into a course, in the scenario commands a test script of the program uses.
std::string courseScript(GameplayMode mode, int level, int vehicle, bool custom) {
  // The store is filled before the scene command, so GamePlay starts with the chosen mode, level
  // and vehicle already set. Two frames then pass before the showroom's button is invoked.
  std::ostringstream s;
  s << "net offline on\n"
    << "pref set int First 1\n";
  // A player's course is chosen apart from the store's level, which it must not move.
  if (!custom)
    s << "pref set int mode " << storedValue(mode) << "\n"
      << "pref set int level_number " << level << "\n";
  s << "pref set int MNum " << vehicle << "\n";
  // Vehicle 0 is chosen without setting a car key; the others have theirs set to 1 first.
  if (vehicle != 0) s << "pref set int " << ProgressKeys::carKey(vehicle) << " 1\n";
  s << "scene GamePlay\n"
    << "frames 2\n"
    << "invoke MAPlayUI ModleSelctionBtn\n";
  return s.str();
}

}  // namespace

// Works on a copy, so the caller's settings keep their own courseFile. The mode and level passed
// on are replaced in runCourse by those of the custom course's slot, when there is one.
CourseRunResult runCourseFile(const std::filesystem::path& file, const CourseRunSettings& settings) {
  CourseRunSettings s = settings;
  s.courseFile = file;
  return runCourse(GameplayMode::Ramps, 0, s);
}

// Sets up a headless game, enters the course by script, then steps frames until an end condition
// holds. Each return before r.length is set leaves it at 0, by which proveCourse tells a course
// that could not be played (2) from one not finished (1). A finished run can still carry a failure
// text from the glide or sheet checks, so callers must look at both.
CourseRunResult runCourse(GameplayMode mode, int level, const CourseRunSettings& settings) {
  CourseRunResult r;
  r.mode = mode;
  r.level = level;
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  eng::EngineSettings es;
  es.headless = true;
  es.dataPath = settings.dataFolder;
  es.persistentDataPath = settings.persistentFolder;
  // A fixed seed, so that the engine's random numbers start the same in every run.
  es.seed = 7;
  es.fixedFrameTime = settings.frameTime;
  Options options;
  options.headless = true;
  options.autopilot = true;
  options.autopilotKeys = settings.keys;
  options.script = "";
  eng::Engine engine(es);
  setUpGame(engine, options, true);
  if (settings.courseFile) {
    const CourseParseResult parsed = loadCourseFile(settings.courseFile->string());
    if (!parsed.course) {
      r.failure = parsed.error;
      return r;
    }
    chooseCustomRun(engine, {*settings.courseFile, 0, false, settings.vehicle});
    // The locals change along with the result, because the script, the jitter seed and the finish
    // test below all read mode and level.
    if (const auto slot = customCourseSlot(engine)) {
      r.mode = mode = slot->run.mode;
      r.level = level = slot->run.level;
    }
  }
  {
    eng::ScriptRunner runner(engine);
    addScriptCommands(runner);
    std::string error;
    // The script runs only if it loaded; a load error and a non-zero result both end the run here.
    if (!runner.loadText(courseScript(mode, level, settings.vehicle, settings.courseFile.has_value()), error) || runner.run() != 0) {
      r.failure = "the way into the course failed: " + error;
      return r;
    }
  }
  if (!settings.replayFolder.empty()) engine.module<ReplaySaver>().setFolder(settings.replayFolder);
  eng::Scene& scene = *engine.currentScene();
  CourseTrack* track = nullptr;
  for (auto& o : scene.objects())
    if (o->activeInHierarchy())
      if (auto* t = o->get<CourseTrack>()) track = t;
  if (!track) {
    r.failure = "no active level";
    return r;
  }
  r.name = track->courseName;
  // A track can be in the scene and still have no usable path, so this comes before anything reads
  // path. The error is matched to a piece so that the caller can point at it.
  if (track->broken || !track->path) {
    r.failure = "broken course: " + track->error;
    r.failedPiece = pieceNamedBy(track->file, track->error);
    return r;
  }
  r.length = track->path->length;
  eng::Object* endpoint = scene.findAny("Endpoint");
  std::vector<const eng::BoxCollider*> killZones, spikes;
  // The zones are gathered once, but whether each is active is asked again every frame in the
  // loop.
  for (auto* box : track->object().getAllInChildren<eng::BoxCollider>()) {
    if (box->object().name() == "KillZone") killZones.push_back(box);
    if (box->object().compareTag("Sspikes")) spikes.push_back(box);
  }

  // The seed comes from the course, for example 104 for stored mode 1 and level 4, so a jittered
  // run draws the same frame lengths each time it is repeated.
  std::mt19937 random(unsigned(storedValue(mode) * 100 + level));
  std::uniform_real_distribution<float> jitter(1.0f / 144, 1.0f / 30);
  auto frame = [&] { engine.step(settings.jitter ? jitter(random) : settings.frameTime); };
  const Driver driver{scene.findFirst<CourseAutopilot>(), scene.findFirst<CourseKeyDriver>(), scene.findFirst<BikeCourseRider>()};
  // The driver takes the wheel once the showroom has closed and a physics step has run.
  for (int i = 0; i < 100 && !driver.vehicle(); ++i) frame();
  // Still null if no driver took a vehicle within 100 frames, which is 2 s of game time at the
  // default 0.02 s.
  eng::Object* vehicle = driver.vehicle();
  if (!vehicle) {
    r.failure = "no vehicle to drive";
    return r;
  }
  auto* hits = vehicle->add<ObstacleHits>();
  auto* stunts = vehicle->get<player_Car>();

  // The sheet's frames are drawn by a window of their own, only when taken: the run itself stays the
  // headless program's, so a sheet never changes what the course check finds.
  std::unique_ptr<eng::WindowPlatform> camera;
  CourseSheet sheet;
  if (settings.sheetFolder) {
    eng::WindowDef def;
    def.offscreen = true;
    def.vsync = false;
    std::string why;
    // Without a window the run goes on. The sheet is still written, with the map but no pictures.
    camera = eng::WindowPlatform::create(engine, def, &why);
    if (!camera) std::fprintf(stderr, "coursecheck: no picture for the sheet (%s)\n", why.c_str());
  }

  // Both clocks start once a driver has the vehicle, so set-up, loading and the showroom count
  // neither in seconds nor in speedup.
  const auto wallStart = std::chrono::steady_clock::now();
  const float startTime = engine.time().time();
  const int startLevel = level;
  float lastProgress = 0, lastMoveTime = startTime, upSince = startTime;
  std::string glideWhere;
  bool done = false;
  float lastTold = startTime;
  while (!done) {
    frame();
    const float now = engine.time().time();
    r.seconds = now - startTime;
    r.progress = driver.progress();
    if (settings.onProgress && now - lastTold >= 1) {
      lastTold = now;
      settings.onProgress(r.progress, r.length);
    }
    // Picture i is due at (i + 0.5) / 8 of the length: on an 800 m course at 50, 150 and so on up
    // to 750 m. At most one is taken per step.
    if (camera && sheet.frames() < CourseSheet::kFrames && r.progress >= r.length * (float(sheet.frames()) + 0.5f) / CourseSheet::kFrames)
      sheet.addFrame(camera->capture(engine), r.progress);
    const eng::Vec3 at = vehicle->transform().position();
    // The glide to the level's viewpoint: the camera leaves the chase and the car must stay large.
    if (stunts && stunts->insideStuntZone() && stunts->stuntZonesModThree() == 0 && stunts->Player_Car_Camera && stunts->stunt_point_One)
      if (const auto* cam = stunts->Player_Car_Camera->get<eng::Camera>()) {
        const float share = screenHeightShare(*cam, *vehicle);
        // The place is kept together with the new minimum, so the message after the loop names the
        // tightest moment of the glide.
        if (share < r.lowestGlideShare) {
          r.lowestGlideShare = share;
          glideWhere = where(*track, driver.progress());
        }
      }
    // One sign of the finish is enough: the volume, the panel or a raised level number in the
    // store. It is tested before the failures, so a frame that shows both counts as finished.
    if ((endpoint && insideFinish(*endpoint, at)) || active(scene, "CompletePanel") ||
        engine.store().getInt("level_number") > startLevel) {
      r.finished = true;
      break;
    }
    // Records the reason, place and piece and sets done; the loop itself ends at the break further
    // down.
    auto fail = [&](const std::string& why) {
      char pos[120];
      std::snprintf(pos, sizeof pos, " (car at %.0f, %.0f, %.0f, %.1f m off the line, %.0f km/h)", at.x, at.y, at.z, driver.offLine(),
                    driver.speedKmh());
      r.failure = why + " at " + where(*track, driver.progress()) + pos;
      // A negative piece index is raised to 0 first, since the cast to an unsigned type would turn
      // it into a huge number.
      r.failedPiece = std::size_t(std::max(0, sampleAt(*track->path, driver.progress()).piece));
      done = true;
    };
    if (active(scene, "FailPanel") || active(scene, "FailText")) fail("the run failed");
    for (const auto* z : killZones)
      if (!done && z->object().activeInHierarchy() && insideBox(*z, at)) fail("fell into a kill zone");
    for (const auto* s : spikes)
      if (!done && s->object().activeInHierarchy() && insideBox(*s, at)) fail("ran onto spikes");
    // Four hits empty the Death-mode health bar.
    if (!done && hits->hits >= 4) fail("four obstacle hits");
    if (!done && driver.crashed()) fail("the bike crashed");
    // An up.y of 0.2 is a lean of about 78 degrees. It must last over 4 s without a break, so a
    // short time upside down, as in a loop, does not end the run.
    if (vehicle->transform().up().y < 0.2f) {
      if (now - upSince > 4) fail("overturned");
    } else {
      upSince = now;
    }
    // Leaving here keeps the standstill and timeout tests from replacing the reason already given.
    if (done) break;
    // Only a gain of more than 1 m over the last mark restarts the 15 s. From a mark at 100 m the
    // driver must pass 101 m, so rocking back and forth counts as stuck.
    if (driver.progress() > lastProgress + 1) {
      lastProgress = driver.progress();
      lastMoveTime = now;
    }
    if (now - lastMoveTime > 15) fail("stuck");
    else if (r.seconds > settings.timeout) fail("out of time");
  }
  r.hits = hits->hits;
  if (settings.sheetFolder) {
    // A run that ended early shows where it ended as its last frame.
    if (camera && sheet.frames() < CourseSheet::kFrames) sheet.addFrame(camera->capture(engine), r.progress);
    std::error_code ec;
    std::filesystem::create_directories(*settings.sheetFolder, ec);
    // One file per course, driver and frame rate: ramps_01.png, ramps_01_keys_jitter.png, ...
    char name[80];
    // 0.02 s gives 50, the default, which gets no suffix in the name; 1/60 s gives "_60fps".
    const int rate = int(std::lround(1 / settings.frameTime));
    // A course file's sheet goes by the file's name, never over a shipped level's.
    char level2[16];
    std::snprintf(level2, sizeof level2, "%02d", level + 1);
    const std::string course = settings.courseFile ? settings.courseFile->stem().string() + "_file"
                                                   : std::string(storedValue(mode) == 0 ? "ramps" : (storedValue(mode) == 1 ? "impossible" : "death")) +
                                                         "_" + level2;
    // The cut to 60 characters leaves room for the suffixes: 60 + 5 for "_keys" + 7 for "_jitter"
    // + 4 for ".png" is 76, within the 80 of name. The temporary strings behind c_str() live until
    // the call is over.
    std::snprintf(name, sizeof name, "%s%s%s.png", course.substr(0, 60).c_str(), settings.keys ? "_keys" : "",
                  settings.jitter ? "_jitter" : (rate == 50 ? "" : ("_" + std::to_string(rate) + "fps").c_str()));
    if (!sheet.write(*settings.sheetFolder / name, r.name, *track->course, *track->path))
      r.failure += (r.failure.empty() ? "" : "; ") + std::string("the sheet could not be written");
  }
  // The share stays at 1 when there was no glide, so such a run passes any limit up to 1. The text
  // is added to an earlier failure instead of replacing it.
  if (r.lowestGlideShare < settings.glideShare) {
    char share[120];
    std::snprintf(share, sizeof share, "the glide shows the car only %.1f %% of the screen high", r.lowestGlideShare * 100);
    r.failure += (r.failure.empty() ? "" : "; ") + std::string(share) + " at " + glideWhere;
  }
  if (!settings.replayFolder.empty())
    for (auto& o : scene.objects())
      if (auto* rec = o->get<ReplayRecorder>()) {
        // The saver is waited for here because the engine is a local and is destroyed when this
        // function returns.
        rec->endRun(r.finished ? ReplayResult::Finished : ReplayResult::Failed);
        engine.module<ReplaySaver>().waitIdle();
        engine.module<ReplaySaver>().endFrame();
      }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  // 60 s of game time played in 2 s gives 30. The wall time also covers writing the sheet and the
  // replay.
  r.speedup = wall > 0 ? double(r.seconds) / wall : 0;
  return r;
}
