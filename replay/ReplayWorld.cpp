// Showing the course's recorded moving parts.
#include "replay/ReplayWorld.h"

#include <algorithm>

#include "engine/anim/LoopingAnimation.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "replay/ReplayPuppet.h"
#include "replay/ReplayWorldNames.h"

namespace {
// Searches depth first and leaves out the starting object itself. A match deep under an earlier
// child wins over a later direct child.
eng::Object* findNamed(eng::Object& under, const std::string& name) {
  for (eng::Object* c : under.children()) {
    if (c->name() == name) return c;
    if (eng::Object* found = findNamed(*c, name)) return found;
  }
  return nullptr;
}

// Counts the parents above an object: 0 for a root and for null.
int depthOf(const eng::Object* o) {
  int d = 0;
  for (; o && o->parent(); o = o->parent()) ++d;
  return d;
}

// apply() runs each frame, so setActive is called just on a change.
void setShown(eng::Object& o, bool shown) {
  if (o.activeSelf() != shown) o.setActive(shown);
}
}  // namespace

// Part i belongs to track i of the run, and apply() relies on that pairing. Each course object's
// state is saved before it is altered, for close() to restore. A track whose object is not found
// keeps a null object and is skipped later.
void ReplayWorld::open(eng::Scene& scene, const Replay& run, const eng::Object* detachedTemplate) {
  parts_.assign(run.world.size(), Part{});
  posedGroups_.clear();
  // Gathered before the copy is created, so the copy cannot be among the objects found by name.
  const auto byName = replayWorldObjects(scene);
  const std::string* detachedName = nullptr;
  for (std::size_t i = 0; i < run.world.size(); ++i) {
    const ReplayWorldTrack& t = run.world[i];
    Part& p = parts_[i];
    if (t.kind == ReplayWorldKind::Posed) {
      // Without a template there is nothing to draw these parts with.
      if (!detachedTemplate) continue;
      // One copy serves all crashes and stays hidden until apply() finds one that is out.
      if (!copy_) {
        copy_ = scene.createObject(detachedTemplate->name() + " replay");
        ReplayPuppet::copyDrawn(*detachedTemplate, *copy_);
        copy_->setActive(false);
      }
      // Each crash's posed parts start with the detached object itself; the live one gives way to the copy.
      if (!detachedName) {
        // The first posed track names the detached object, and each return of that name starts a
        // new group. Tracks body, arm, body, arm at 3 to 6 give the groups {3, 4} and {5, 6}.
        detachedName = &t.name;
        if (eng::Object* live = scene.findAny(t.name); live && live->activeSelf()) {
          hiddenLive_ = t.name;
          live->setActive(false);
        }
      }
      if (t.name == *detachedName) {
        p.object = copy_;
        posedGroups_.emplace_back();
      } else {
        p.object = findNamed(*copy_, t.name);
      }
      p.copy = true;
      // Parts missing from the copy are left out, so the grouped indexes have an object. A group
      // begins with the copy itself and is therefore not empty.
      if (p.object && !posedGroups_.empty()) posedGroups_.back().push_back(i);
      continue;
    }
    const auto it = byName.find(t.name);
    if (it == byName.end()) continue;
    p.object = it->second;
    p.active = p.object->activeSelf();
    p.position = p.object->transform().localPosition();
    p.rotation = p.object->transform().localRotation();
    if ((p.sprite = p.object->get<eng::SpriteRenderer>())) p.spriteOn = p.sprite->enabled();
    if (t.kind == ReplayWorldKind::Looping && (p.loop = p.object->get<eng::LoopingAnimation>())) {
      // Posed from the recorded clock alone while the viewer shows it.
      p.loopOn = p.loop->enabled();
      p.loopTime = p.loop->time();
      p.loop->setEnabled(false);
    }
  }
  for (std::vector<std::size_t>& group : posedGroups_)
    std::stable_sort(group.begin(), group.end(), [&](std::size_t a, std::size_t b) { return depthOf(parts_[a].object) < depthOf(parts_[b].object); });
}

// Poses are computed from the given time, not from the previous call, so seeking backwards works
// like playing. It is const because it changes the scene's objects and not this object's own
// records.
void ReplayWorld::apply(const Replay& run, float seconds, const TimedPose& timed) const {
  const std::size_t frame = run.frameAt(seconds);
  for (std::size_t i = 0; i < parts_.size() && i < run.world.size(); ++i) {
    const Part& p = parts_[i];
    const ReplayWorldTrack& t = run.world[i];
    // The copy's parts are handled together after this loop.
    if (!p.object || p.copy) continue;
    eng::Transform& tr = p.object->transform();
    switch (t.kind) {
      case ReplayWorldKind::Timed:
        if (timed && !t.clock.empty()) {
          // The motion function gives a world pose, unlike the local one of a turning part.
          const ReplayPose pose = timed(t, run.clockAt(t, seconds));
          tr.setPosition(pose.position);
          tr.setRotation(pose.rotation);
        }
        break;
      case ReplayWorldKind::Turning:
        if (!run.drawnFrames.empty()) {
          tr.setLocalPosition(t.rest.position);
          // The whole turn is applied to the rest rotation: 2 degrees a frame after 90 drawn
          // frames is 180 degrees, with no error building up.
          tr.setLocalRotation(t.rest.rotation * eng::quatFromEuler(t.degreesPerFrame * run.drawnFramesAt(seconds)));
        }
        break;
      case ReplayWorldKind::Looping:
        if (p.loop && !t.clock.empty()) {
          // open() disabled the component, so its own clock does not run against the recorded one.
          p.loop->setTime(run.clockAt(t, seconds));
          p.loop->advance(0);
        }
        break;
      case ReplayWorldKind::Still:
      case ReplayWorldKind::Posed: break;
    }
    // A pickup hides its sprite and keeps its object; anything else is switched off.
    const bool shown = run.shownAt(run.tracks.size() + i, frame);
    if (p.sprite) {
      setShown(*p.object, true);
      p.sprite->setEnabled(shown);
    } else {
      setShown(*p.object, shown);
    }
  }
  // The crash whose detached object is out at the time (the latest, should two ever overlap).
  const std::vector<std::size_t>* out = nullptr;
  for (const std::vector<std::size_t>& group : posedGroups_) {
    const ReplayWorldTrack& first = run.world[group.front()];
    // The loop goes on after a match, so a later group replaces an earlier one.
    if (run.appeared(first, seconds) && run.shownAt(run.tracks.size() + group.front(), frame)) out = &group;
  }
  if (copy_) setShown(*copy_, out != nullptr);
  if (!out) return;
  // World poses are set parents first, since moving a parent afterwards would carry its child away
  // from its place.
  for (std::size_t i : *out) {
    const ReplayPose pose = run.worldPoseAt(run.world[i], seconds);
    parts_[i].object->transform().setPosition(pose.position);
    parts_[i].object->transform().setRotation(pose.rotation);
  }
}

void ReplayWorld::close(eng::Scene& scene) {
  // The course's own objects get back their saved state. Copied parts have none saved and go with
  // the copy.
  for (const Part& p : parts_) {
    if (!p.object || p.copy) continue;
    p.object->transform().setLocalPosition(p.position);
    p.object->transform().setLocalRotation(p.rotation);
    if (p.sprite) p.sprite->setEnabled(p.spriteOn);
    if (p.loop) {
      // The animation continues from the time at which open() stopped it.
      p.loop->setTime(p.loopTime);
      p.loop->setEnabled(p.loopOn);
    }
    setShown(*p.object, p.active);
  }
  if (copy_) scene.destroy(copy_);
  // An empty name means that no live object was hidden. Resetting the whole object afterwards
  // drops the pointers, so it is ready for another open().
  if (eng::Object* live = hiddenLive_.empty() ? nullptr : scene.findAny(hiddenLive_)) live->setActive(true);
  *this = {};
}
