// Replay recording.
#include "replay/ReplayRecorder.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "replay/ReplaySaver.h"

namespace {
bool shown(const eng::Object* o) { return o && o->activeInHierarchy(); }
}  // namespace

void ReplayRecorder::update() {
  if (done_) return;
  if (!run_) {
    if (!countDown) return;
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
  run_->tracks.push_back({"camera", true});
  tracked_.push_back(nullptr);
  run_->tracks.push_back({"", true});
  tracked_.push_back(&vehicle);
  for (eng::Object* c : vehicle.children()) addTracks(*c, c->name());
  body_ = vehicle.getInChildren<eng::Rigidbody>(true);
  for (std::size_t i = 0; i < tracked_.size(); ++i)
    if (tracked_[i] && tracked_[i] == (body_ ? &body_->object() : &vehicle)) {
      run_->tracks[i].focus = true;
      break;
    }
}

void ReplayRecorder::addTracks(eng::Object& o, const std::string& path) {
  if (tracked_.size() >= kMaxTracks) return;
  run_->tracks.push_back({path, false});
  tracked_.push_back(&o);
  for (eng::Object* c : o.children()) addTracks(*c, path + "/" + c->name());
}

void ReplayRecorder::fixedUpdate() {
  if (!run_ || done_) return;
  eng::Object* camera = nullptr;
  for (eng::Object* c : cameras)
    if (shown(c)) {
      camera = c;
      break;
    }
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
  }
  run_->speeds.push_back(body_ ? glm::length(body_->velocity()) * 3.6f : 0.0f);
}

void ReplayRecorder::endRun(ReplayResult result) {
  if (done_ || !run_) return;
  done_ = true;
  run_->header.result = result;
  run_->header.runSeconds = run_->duration();
  if (run_->frameCount() > 0) {
    const auto last = std::uint32_t(run_->frameCount() - 1);
    run_->events.push_back({last, result == ReplayResult::Finished ? "finish" : result == ReplayResult::Failed ? "fail" : "left"});
    engine().module<ReplaySaver>().submitRun(std::move(run_));
  }
  run_.reset();
}

eng::Object* ReplayRecorder::focus() const {
  if (!run_) return nullptr;
  for (std::size_t i = 0; i < tracked_.size(); ++i)
    if (run_->tracks[i].focus) return tracked_[i];
  return vehicle();
}

void ReplayRecorder::onDestroy() { endRun(ReplayResult::Left); }
