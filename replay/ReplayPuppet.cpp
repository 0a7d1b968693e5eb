// Replay puppets.
#include "replay/ReplayPuppet.h"

#include <functional>
#include <map>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

// Builds a drawing-only copy of a vehicle and poses it from a recorded run. build copies the
// vehicle's tree and matches each track of the run to a copied part by its path of names; apply
// and focusPoseAt rely on that matching, so build must come first, with a run of the same track
// layout. apply moves the parts themselves, while focusPoseAt only combines recorded poses up the
// chain of parent tracks.
void ReplayPuppet::copyDrawn(const eng::Object& from, eng::Object& to) {
  to.transform().setLocalPosition(from.transform().localPosition());
  to.transform().setLocalRotation(from.transform().localRotation());
  to.transform().setLocalScale(from.transform().localScale());
  if (const auto* f = from.get<eng::MeshFilter>()) to.attach(f->clone());
  if (const auto* r = from.get<eng::MeshRenderer>()) to.attach(r->clone());
  for (const eng::Object* c : from.children()) {
    eng::Object* copy = to.scene().createObject(c->name(), &to);
    copyDrawn(*c, *copy);
    copy->setActive(c->activeSelf());
  }
}

eng::Object* ReplayPuppet::build(eng::Scene& scene, eng::Object& vehicle, const Replay& run, const char* name) {
  if (!vehicle.activeSelf()) {
    vehicle.setActive(true);
    vehicle.setActive(false);
  }
  root_ = scene.createObject(name);
  focus_ = nullptr;
  focusTrack_ = -1;
  copyDrawn(vehicle, *root_);
  // The new root is made without the vehicle's parent, so it must carry the scale of the vehicle's
  // parents as well as its own.
  root_->transform().setLocalScale(vehicle.transform().lossyScale());
  parts_.assign(run.tracks.size(), nullptr);
  // Parts of the same name under one parent (the fireball's balls) are told apart by their order, the
  // order the recorder met them in.
  std::map<std::string, std::vector<eng::Object*>> byPath;
  // Joins names with a slash just as the recorder's addTracks does, so a Wheel under Body is found
  // as Body/Wheel in both.
  const std::function<void(eng::Object&, const std::string&)> gather = [&](eng::Object& o, const std::string& path) {
    for (eng::Object* c : o.children()) {
      const std::string under = path.empty() ? c->name() : path + "/" + c->name();
      byPath[under].push_back(c);
      gather(*c, under);
    }
  };
  gather(*root_, "");
  std::map<std::string, std::size_t> taken;
  for (std::size_t i = 0; i < run.tracks.size(); ++i) {
    const ReplayTrack& t = run.tracks[i];
    if (t.name == "camera") continue;
    if (t.name.empty()) {
      parts_[i] = root_;
    } else if (const auto it = byPath.find(t.name); it != byPath.end()) {
      // The nth track of a path takes the nth part of that path. With three such tracks and only
      // two parts, the third track's slot stays null and apply skips it.
      const std::size_t n = taken[t.name]++;
      if (n < it->second.size()) parts_[i] = it->second[n];
    }
    if (t.focus && !focus_) {
      focus_ = parts_[i];
      focusTrack_ = int(i);
    }
  }
  // The root's parent is not one of the parts, so its track keeps -1 and ends the climb in
  // worldPose.
  parentTrack_.assign(parts_.size(), -1);
  for (std::size_t i = 0; i < parts_.size(); ++i)
    for (std::size_t j = 0; parts_[i] && j < parts_.size(); ++j)
      if (parts_[j] && parts_[j] == parts_[i]->parent()) parentTrack_[i] = int(j);
  return root_;
}

void ReplayPuppet::apply(const Replay& run, float seconds) const {
  const std::size_t frame = run.frameAt(seconds);
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    eng::Object* part = parts_[i];
    if (!part) continue;
    // The root's showing is its owner's (a ghost switched off stays off).
    if (const bool shown = run.shownAt(i, frame); part != root_ && part->activeSelf() != shown) part->setActive(shown);
    const ReplayPose p = run.poseAt(i, seconds);
    if (run.tracks[i].world) {
      part->transform().setPosition(p.position);
      part->transform().setRotation(p.rotation);
    } else {
      part->transform().setLocalPosition(p.position);
      part->transform().setLocalRotation(p.rotation);
    }
    if (run.tracks[i].scaled) part->transform().setLocalScale(run.scaleAt(i, seconds));
  }
}

ReplayPose ReplayPuppet::worldPose(const Replay& run, std::size_t frame, int track) const {
  const ReplayPose& p = run.pose(frame, std::size_t(track));
  const int parent = parentTrack_[std::size_t(track)];
  if (run.tracks[std::size_t(track)].world || parent < 0) return p;
  const ReplayPose up = worldPose(run, frame, parent);
  // The scale is read from the part as it stands now, not from the frame. With an unturned parent
  // at (10, 0, 0) and scale 2, a child at (0, 1, 0) comes out at (10, 2, 0).
  const eng::Vec3 scale = parts_[std::size_t(parent)]->transform().lossyScale();
  return {up.position + up.rotation * (scale * p.position), up.rotation * p.rotation};
}

ReplayPose ReplayPuppet::focusPoseAt(const Replay& run, std::size_t frame) const {
  const int track = focusTrack_ >= 0 ? focusTrack_ : run.trackIndex("");
  if (track < 0 || frame >= run.frameCount()) return {};
  return worldPose(run, frame, track);
}
