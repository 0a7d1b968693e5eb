// Replay puppets.
#include "replay/ReplayPuppet.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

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
  copyDrawn(vehicle, *root_);
  root_->transform().setLocalScale(vehicle.transform().lossyScale());
  parts_.assign(run.tracks.size(), nullptr);
  for (std::size_t i = 0; i < run.tracks.size(); ++i) {
    const ReplayTrack& t = run.tracks[i];
    if (t.name == "camera") continue;
    parts_[i] = t.name.empty() ? root_ : root_->findChild(t.name);
    if (t.focus && !focus_) focus_ = parts_[i];
  }
  return root_;
}

void ReplayPuppet::apply(const Replay& run, float seconds) const {
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    eng::Object* part = parts_[i];
    if (!part) continue;
    const ReplayPose p = run.poseAt(i, seconds);
    if (run.tracks[i].world) {
      part->transform().setPosition(p.position);
      part->transform().setRotation(p.rotation);
    } else {
      part->transform().setLocalPosition(p.position);
      part->transform().setLocalRotation(p.rotation);
    }
  }
}
