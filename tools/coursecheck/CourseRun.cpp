// Drives one course: the real "GamePlay" scene with the level chosen in the store, the car confirmed in
// the showroom, the autopilot at the wheel; ends at the finish, a failure, a standstill or the timeout.
#include "tools/coursecheck/CourseRun.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/Engine.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplaySaver.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/MAPlayUI.h"
#include "level/CourseAutopilot.h"
#include "level/CourseTrack.h"
#include "packages/cars/CarController.h"
#include "progress/ProgressKeys.h"
#include "scenes/SceneList.h"

namespace {

// The finish trigger's volume: 14 m wide, 6 m high, 12 m deep, standing on the end point.
bool insideFinish(const eng::Object& endpoint, const eng::Vec3& p) {
  const eng::Vec3 local = endpoint.transform().inverseTransformPoint(p);
  return std::abs(local.x) <= 7 && local.y >= -0.5f && local.y <= 6 && std::abs(local.z) <= 6;
}

// The point is taken into the box's own space first, so a turned box is tested along its own axes.
// A box of size (4, 2, 6) centred at (0, 1, 0) holds x from -2 to 2, y from 0 to 2 and z from -3
// to 3, edges included.
bool insideBox(const eng::BoxCollider& box, const eng::Vec3& p) {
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
    // The name may sit on an ancestor of the object that was struck, so the walk goes up through
    // the parents. Returning at the first match counts one contact once, even under nested
    // obstacles.
    for (eng::Object* o = c.gameObject; o; o = o->parent())
      if (o->name() == "DeathObstacle") {
        ++hits;
        return;
      }
  }
};

// A name that is not in the scene counts as inactive, so panels that a mode lacks need no special
// case.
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

}  // namespace

// The set-up returns early with only failure filled in, so finished stays false and the run's
// figures keep their defaults. Once driving, each pass steps the engine, looks for a finish, then
// for failures.
CourseRunResult runCourse(GameplayMode mode, int level, const CourseRunSettings& settings) {
  CourseRunResult r;
  r.mode = mode;
  r.level = level;
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  eng::EngineSettings es;
  es.headless = true;
  es.dataPath = settings.dataFolder;
  es.fixedFrameTime = settings.step;
  eng::Engine engine(es);
  registerScenes(engine.scenes());
  // The choices are stored before the scene loads, so they are already there for whatever reads
  // them during loading.
  engine.store().setInt("mode", storedValue(mode));
  engine.store().setInt("level_number", level);
  engine.store().setInt("MNum", settings.vehicle);
  if (settings.vehicle != 0) engine.store().setInt(ProgressKeys::carKey(settings.vehicle), 1);
  if (!engine.loadSceneNow("GamePlay")) {
    r.failure = "the GamePlay scene did not load";
    return r;
  }
  if (!settings.replayFolder.empty()) engine.module<ReplaySaver>().setFolder(settings.replayFolder);
  engine.step(settings.step);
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
  if (track->broken || !track->path) {
    r.failure = "broken course: " + track->error;
    return r;
  }
  r.length = track->path->length;
  // May be null; the finish is then told only by the complete panel or by the stored level number
  // going up.
  eng::Object* endpoint = scene.findAny("Endpoint");
  // The boxes are gathered once, but whether each is active is asked every frame, so one switched
  // on or off during the run is respected.
  std::vector<const eng::BoxCollider*> killZones, spikes;
  for (auto* box : track->object().getAllInChildren<eng::BoxCollider>()) {
    if (box->object().name() == "KillZone") killZones.push_back(box);
    if (box->object().compareTag("Sspikes")) spikes.push_back(box);
  }

  std::vector<eng::Object*> spinning;
  if (settings.spinTubes)
    for (auto* r : track->object().getAllInChildren<eng::MeshRenderer>())
      if (r->object().name() == "Tube" && !r->isStatic()) spinning.push_back(&r->object());
  // The car is confirmed before the pilot is created, and the step that follows must run before
  // pilot->car is read.
  MAPlayUI::inst->ModleSelctionBtn();
  eng::Object* pilotObject = scene.createObject("Autopilot");
  auto* pilot = pilotObject->add<CourseAutopilot>();
  engine.step(settings.step);
  cars::CarController* car = pilot->car;
  if (!car) {
    r.failure = "no car to drive";
    return r;
  }
  auto* hits = car->object().add<ObstacleHits>();

  const auto wallStart = std::chrono::steady_clock::now();
  // Taken after the set-up steps, so the reported seconds cover the drive alone.
  const float startTime = engine.time().time();
  const int startLevel = level;
  float lastProgress = 0, lastMoveTime = startTime, upSince = startTime;
  bool done = false;
  while (!done) {
    engine.step(settings.step);
    // What the tube rotator does once a frame, for scenes that do not spin their tubes yet.
    for (eng::Object* t : spinning) t->transform().rotate({0, 0, 1});
    const float now = engine.time().time();
    r.seconds = now - startTime;
    r.progress = pilot->progress();
    const eng::Vec3 at = car->transform().position();
    // The finish is tested before any failure, so a frame that shows both counts as finished.
    if ((endpoint && insideFinish(*endpoint, at)) || active(scene, "CompletePanel") ||
        engine.store().getInt("level_number") > startLevel) {
      r.finished = true;
      break;
    }
    // This only sets done and the caller carries on, so the !done guards below keep the zone,
    // spike and hit checks from replacing an earlier reason.
    auto fail = [&](const std::string& why) {
      char pos[120];
      std::snprintf(pos, sizeof pos, " (car at %.0f, %.0f, %.0f, %.1f m off the line, %.0f km/h)", at.x, at.y, at.z, pilot->offLine(),
                    car->speedKmh());
      r.failure = why + " at " + where(*track, pilot->progress()) + pos;
      done = true;
    };
    if (active(scene, "FailPanel") || active(scene, "FailText")) fail("the run failed");
    for (const auto* z : killZones)
      if (!done && z->object().activeInHierarchy() && insideBox(*z, at)) fail("fell into a kill zone");
    for (const auto* s : spikes)
      if (!done && s->object().activeInHierarchy() && insideBox(*s, at)) fail("ran onto spikes");
    // Four hits empty the Death-mode health bar.
    if (!done && hits->hits >= 4) fail("four obstacle hits");
    // An up vector below 0.2 means a tilt of more than about 78 degrees. Any upright frame renews
    // upSince, so the car must lie over for more than 4 seconds without a break.
    if (car->transform().up().y < 0.2f) {
      if (now - upSince > 4) fail("overturned");
    } else {
      upSince = now;
    }
    if (done) break;
    // Only a gain of more than 1 m over the best mark counts as movement, so rocking on the spot
    // does not put off the stuck verdict. With the mark at 40 m, 40.8 changes nothing, while 41.2
    // becomes the new mark and restarts the 15 seconds.
    if (pilot->progress() > lastProgress + 1) {
      lastProgress = pilot->progress();
      lastMoveTime = now;
    }
    if (now - lastMoveTime > 15) fail("stuck");
    else if (r.seconds > settings.timeout) fail("out of time");
  }
  r.hits = hits->hits;
  if (!settings.replayFolder.empty())
    for (auto& o : scene.objects())
      if (auto* rec = o->get<ReplayRecorder>()) {
        // No engine step follows the loop, so the saver is waited for and given its end of frame
        // by hand before the engine goes out of scope.
        rec->endRun(r.finished ? ReplayResult::Finished : ReplayResult::Failed);
        engine.module<ReplaySaver>().waitIdle();
        engine.module<ReplaySaver>().endFrame();
      }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  // Scene loading is left out of the wall time but replay saving is in it. A 60 s run that took 2
  // s gives 30.
  r.speedup = wall > 0 ? double(r.seconds) / wall : 0;
  return r;
}
