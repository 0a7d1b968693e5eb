// Replay recording.
#include "replay/ReplayRecorder.h"

#include <chrono>

#include "engine/anim/LoopingAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplaySaver.h"

namespace {
// Turns a live run into a Replay. update watches the countdown and the end panels, begin lays out
// the tracks once, and fixedUpdate then appends one pose per vehicle track at each step until
// endRun hands the run to the saver. tracked_ runs parallel to the run's tracks, and shown_ holds
// those first and the world tracks after them, so during a run new entries may only be added at
// the end.
bool shown(const eng::Object* o) { return o && o->activeInHierarchy(); }
}  // namespace

void ReplayRecorder::update() {
  if (done_) return;
  ++drawn_;
  if (!run_) {
    if (!countDown) return;
    // The countdown must have been seen running first, or one that has not started yet would pass
    // for one that is over. If no vehicle shows at GO, the search is repeated at the next update.
    if (countDown->enabled()) countDownSeen_ = true;
    else if (countDownSeen_) {
      for (std::size_t i = 0; i < vehicles.size(); ++i)
        if (shown(vehicles[i])) {
          begin(*vehicles[i], i);
          break;
        }
    }
    return;
  }
  // The finish is tested first, so a run with both panels showing counts as finished.
  if (shown(finishPanel)) endRun(ReplayResult::Finished);
  else if (shown(failPanel)) endRun(ReplayResult::Failed);
}

void ReplayRecorder::begin(eng::Object& vehicle, std::size_t index) {
  run_ = std::make_shared<Replay>();
  run_->header = course;
  run_->header.vehicleIndex = std::uint32_t(index);
  run_->header.vehicleKind = index == bikeIndex ? ReplayVehicleKind::Bike : ReplayVehicleKind::Car;
  run_->header.dateUnix =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  run_->stepSeconds = engine().time().fixedDeltaTime();
  tracked_.clear();
  // The camera is track 0 and the vehicle track 1, both in world space. The null entry stands for
  // the camera in fixedUpdate and shownNow, vehicle() reads index 1, and the puppet matches the
  // empty name to its root.
  run_->tracks.push_back({"camera", true});
  tracked_.push_back(nullptr);
  run_->tracks.push_back({"", true});
  tracked_.push_back(&vehicle);
  for (eng::Object* c : vehicle.children()) addTracks(*c, c->name());
  body_ = vehicle.getInChildren<eng::Rigidbody>(true);
  // Parts whose animation swells or shrinks them (the fireball) keep their scale step by step too.
  for (std::size_t i = 0; i < tracked_.size(); ++i)
    if (const auto* a = tracked_[i] ? tracked_[i]->get<eng::LoopingAnimation>() : nullptr) run_->tracks[i].scaled = a->definition.animateScale;
  worldSources_.clear();
  for (ReplayWorldSource& w : findWorld ? findWorld() : std::vector<ReplayWorldSource>{}) {
    // A source passed over here gets neither a track nor an entry in worldSources_, which keeps
    // the two lists in step.
    if (!w.object || w.object->isDestroyed() || run_->world.size() >= kMaxWorldTracks) continue;
    // A rotator's turning is counted from its pose at GO.
    if (w.track.kind == ReplayWorldKind::Turning) w.track.rest = {w.object->transform().localPosition(), w.object->transform().localRotation()};
    run_->world.push_back(w.track);
    worldSources_.push_back(std::move(w));
  }
  detachedParts_.clear();
  detachedFirst_ = run_->world.size();
  detachedLive_ = 0;
  detachedNow_.clear();
  detachedAsked_ = 0;
  drawn_ = 0;
  // hiddenAtGo keeps the state at the start, so recordSwitches has to store only the changes after
  // it.
  shown_.assign(tracked_.size() + worldSources_.size(), true);
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    shown_[i] = shownNow(i);
    if (i < tracked_.size()) run_->tracks[i].hiddenAtGo = !shown_[i];
    else run_->world[i - tracked_.size()].hiddenAtGo = !shown_[i];
  }
  // If the body's object was left out by the track limit, no track is marked and focus() falls
  // back to the vehicle.
  for (std::size_t i = 0; i < tracked_.size(); ++i)
    if (tracked_[i] && tracked_[i] == (body_ ? &body_->object() : &vehicle)) {
      run_->tracks[i].focus = true;
      break;
    }
}

void ReplayRecorder::addTracks(eng::Object& o, const std::string& path) {
  // The limit counts the camera and the vehicle too. A part beyond it is left out with everything
  // under it.
  if (tracked_.size() >= kMaxTracks) return;
  run_->tracks.push_back({path, false});
  tracked_.push_back(&o);
  for (eng::Object* c : o.children()) addTracks(*c, path + "/" + c->name());
}

bool ReplayRecorder::shownNow(std::size_t target) const {
  // Each object's own switch is read, not its parents', so hiding a parent gives one event rather
  // than one for each child.
  if (target < tracked_.size()) return !tracked_[target] || tracked_[target]->activeSelf();
  const std::size_t w = target - tracked_.size();
  if (w < worldSources_.size()) {
    const ReplayWorldSource& s = worldSources_[w];
    return !s.object->isDestroyed() && s.object->activeSelf() && (!s.drawn || s.drawn->enabled());
  }
  // A detached part shows while it is in the scene and switched on.
  const eng::Object* part = detachedParts_[w - worldSources_.size()];
  return part && part->activeSelf();
}

void ReplayRecorder::recordSwitches(std::uint32_t frame) {
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const bool now = shownNow(i);
    // A part on at step 10 and off at steps 11 and 12 gives a single event, at frame 11.
    if (now == shown_[i]) continue;
    shown_[i] = now;
    std::string label;
    if (i < tracked_.size()) {
      if (auto it = partLabels.find(tracked_[i]); it != partLabels.end()) label = it->second;
    } else {
      label = run_->world[i - tracked_.size()].label;
    }
    run_->events.push_back({frame, std::move(label), int(i), now});
  }
}

void ReplayRecorder::recordWorld() {
  // fixedUpdate has already added this step's poses and speed, so the last frame is the present
  // step.
  const std::size_t frame = run_->frameCount() - 1;
  for (std::size_t i = 0; i < worldSources_.size(); ++i)
    if (worldSources_[i].clock) run_->world[i].clock.push_back(worldSources_[i].clock());
  recordDetached(frame);
  run_->drawnFrames.push_back(drawn_);
}

void ReplayRecorder::recordDetached(std::size_t frame) {
  std::vector<eng::Object*> parts = detached ? detached() : std::vector<eng::Object*>{};
  // The lists are compared by pointer only, since the old parts may no longer exist. Their entries
  // are nulled before shownNow or the pose loop could touch them.
  if (detachedAsked_ > 0 && parts != detachedNow_) {
    // Gone from the scene (or swapped for the next crash's in one frame): its poses end here and it
    // shows switched off; the next crash starts anew.
    std::fill(detachedParts_.begin() + std::ptrdiff_t(detachedLive_), detachedParts_.end(), nullptr);
    detachedAsked_ = 0;
  }
  if (detachedAsked_ == 0 && !parts.empty()) {
    // Counted before the limit can empty the list, so a crash with too many parts is turned down
    // once and not tried again at every step.
    detachedAsked_ = parts.size();
    detachedNow_ = parts;
    // After a first crash of 5 parts this is 5, so the second crash's parts take entries 5 onward
    // and the first's keep their tracks.
    detachedLive_ = detachedParts_.size();
    // A crash's parts are kept whole or not at all: the viewer knows them by their order.
    if (run_->world.size() + parts.size() > kMaxWorldTracks) parts.clear();
    for (eng::Object* p : parts) {
      if (!p) continue;
      ReplayWorldTrack t;
      t.name = p->name();
      t.kind = ReplayWorldKind::Posed;
      t.firstFrame = std::uint32_t(frame);
      run_->world.push_back(std::move(t));
      detachedParts_.push_back(p);
      // The size of shown_ is the new part's own index, which holds only because the part has just
      // been added to detachedParts_. Starting from its present state avoids a false switch event
      // at this step.
      shown_.push_back(shownNow(shown_.size()));
      run_->world.back().hiddenAtGo = !shown_.back();
    }
  }
  for (std::size_t i = detachedLive_; i < detachedParts_.size(); ++i)
    if (const eng::Object* p = detachedParts_[i]) run_->world[detachedFirst_ + i].poses.push_back({p->transform().position(), p->transform().rotation()});
}

void ReplayRecorder::fixedUpdate() {
  if (!run_ || done_) return;
  eng::Object* camera = nullptr;
  for (eng::Object* c : cameras)
    if (shown(c)) {
      camera = c;
      break;
    }
  // Where the last step's poses begin, taken before this step adds its own: with 12 tracks and 36
  // poses it is 24. SIZE_MAX means there is no earlier step.
  const std::size_t previous = run_->poses.size() >= tracked_.size() ? run_->poses.size() - tracked_.size() : SIZE_MAX;
  for (std::size_t i = 0; i < tracked_.size(); ++i) {
    const eng::Object* o = tracked_[i];
    if (!o) {
      // No camera showing (a cut to another view): the last view is kept.
      if (camera) run_->poses.push_back({camera->transform().position(), camera->transform().rotation()});
      else run_->poses.push_back(previous == SIZE_MAX ? ReplayPose{} : run_->poses[previous + i]);
    } else if (run_->tracks[i].world) {
      run_->poses.push_back({o->transform().position(), o->transform().rotation()});
    } else {
      run_->poses.push_back({o->transform().localPosition(), o->transform().localRotation()});
    }
    if (run_->tracks[i].scaled) run_->tracks[i].scales.push_back(o->transform().localScale());
  }
  // The factor turns metres per second into km/h, so 20 becomes 72.
  run_->speeds.push_back(replaySpeedAsKept(body_ ? glm::length(body_->velocity()) * 3.6f : 0.0f));
  recordWorld();
  // Comes after recordWorld, so parts just found gone get their switch-off event at this same
  // step.
  recordSwitches(std::uint32_t(run_->frameCount() - 1));
}

void ReplayRecorder::endRun(ReplayResult result) {
  // onDestroy calls this as well, and the test keeps a run already finished or failed from being
  // ended again as left.
  if (done_ || !run_) return;
  done_ = true;
  run_->header.result = result;
  run_->header.runSeconds = run_->duration();
  if (run_->frameCount() > 0) {
    const auto last = std::uint32_t(run_->frameCount() - 1);
    run_->events.push_back({last, result == ReplayResult::Finished ? "finish" : result == ReplayResult::Failed ? "fail" : "left"});
    engine().module<ReplaySaver>().submitRun(std::move(run_));
  }
  // Also drops a run that ended before its first step, which is not handed to the saver. From here
  // recording() is false.
  run_.reset();
}

eng::Object* ReplayRecorder::focus() const {
  if (!run_) return nullptr;
  for (std::size_t i = 0; i < tracked_.size(); ++i)
    if (run_->tracks[i].focus) return tracked_[i];
  return vehicle();
}

void ReplayRecorder::onDestroy() { endRun(ReplayResult::Left); }
