// The course's moving and switching objects for replays.
#include "scenes/ReplayWorldSources.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "bike/BikeRagdoll.h"
#include "bike/BikerAnim.h"
#include "engine/anim/LoopingAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "level/RoatateOuter.h"
#include "level/RotataionFlag.h"
#include "level/TimedHazard.h"
#include "level/TubeRotation.h"
#include "level/TubeRotation1.h"
#include "level/nos.h"
#include "level/rotataion.h"
#include "replay/ReplayWorldNames.h"

namespace {
using eng::Object;

Object* findNamed(Object& under, std::string_view name) {
  for (Object* c : under.children()) {
    if (c->name() == name) return c;
    if (Object* found = findNamed(*c, name)) return found;
  }
  return nullptr;
}

bool under(const Object* o, const std::unordered_set<const Object*>& roots) {
  for (; o; o = o->parent())
    if (roots.count(o)) return true;
  return false;
}

/// Degrees each drawn frame of the rotator on o, if it has one.
std::optional<eng::Vec3> turnOf(const Object& o) {
  auto on = [](const eng::Behaviour* b) { return b && b->enabled(); };
  if (const auto* r = o.get<RoatateOuter>()) return on(r) ? eng::Vec3(0, 0, r->speed) : eng::Vec3(0.0f);
  if (const auto* r = o.get<RotataionFlag>()) return on(r) ? eng::Vec3(0, -2, 0) : eng::Vec3(0.0f);
  if (const auto* r = o.get<rotataion>()) return on(r) ? eng::Vec3(1, 0, 0) : eng::Vec3(0.0f);
  if (const auto* r = o.get<TubeRotation>()) return on(r) ? eng::Vec3(1, 0, 0) : eng::Vec3(0.0f);
  if (const auto* r = o.get<TubeRotation1>()) return on(r) ? eng::Vec3(0, 0, 1) : eng::Vec3(0.0f);
  return std::nullopt;
}
}  // namespace

std::vector<ReplayWorldSource> findReplayWorld(eng::Scene& scene, const std::vector<Object*>& vehicles) {
  const std::unordered_set<const Object*> vehicleRoots(vehicles.begin(), vehicles.end());
  std::vector<ReplayWorldSource> out;
  std::vector<Object*> found;
  for (const auto& o : scene.objects()) {
    // Only the level that shows: an object hidden at GO under a shown parent is still the course's.
    if (o->isDestroyed() || (o->parent() && !o->parent()->activeInHierarchy()) || (!o->parent() && !o->activeSelf())) continue;
    if (under(o.get(), vehicleRoots)) continue;
    ReplayWorldSource s;
    s.object = o.get();
    if (auto* h = o->get<TimedHazard>()) {
      s.track.kind = ReplayWorldKind::Timed;
      s.track.move = std::uint8_t(h->timing.move);
      s.track.amplitude = h->timing.amplitude;
      s.track.period = h->timing.period;
      s.track.phase = h->timing.phase;
      s.track.rest = {h->restPosition(), h->restRotation()};
      // The course is built after the recorder, so a hazard takes its step after the recorder has read
      // it: what shows at the end of the step is one step on.
      const eng::Time& time = scene.engine().time();
      s.clock = [h, &time] { return float(h->seconds() + double(time.fixedDeltaTime())); };
    } else if (const auto turn = turnOf(*o)) {
      s.track.kind = ReplayWorldKind::Turning;
      s.track.degreesPerFrame = *turn;
    } else if (auto* loop = o->get<eng::LoopingAnimation>(); loop && !o->getAllInChildren<eng::Collider>(true).empty()) {
      // Keyframed motion the car can meet (spike strips); decoration that only loops is left out.
      s.track.kind = ReplayWorldKind::Looping;
      s.clock = [loop] { return loop->time(); };
    } else if (o->get<nos>()) {
      s.track.label = "pickup";
      s.drawn = o->get<eng::SpriteRenderer>();
    } else if (o->compareTag("Flag")) {
      s.track.label = "flag";
    } else if (o->compareTag("Sspikes")) {
      s.track.label = "spikes";
    } else {
      continue;
    }
    out.push_back(std::move(s));
  }
  if (out.empty()) return out;
  const auto names = replayWorldNames(scene);
  for (ReplayWorldSource& s : out) s.track.name = names.at(s.object);
  return out;
}

ReplayPose timedHazardPose(const ReplayWorldTrack& track, float clock) {
  HazardTiming timing;
  timing.move = HazardMove(std::min<std::uint8_t>(track.move, std::uint8_t(HazardMove::Roll)));
  timing.amplitude = track.amplitude;
  timing.period = track.period;
  timing.phase = track.phase;
  const HazardPose p = hazardPoseAt(timing, double(clock));
  return {track.rest.position + track.rest.rotation * p.offset, track.rest.rotation * eng::Quat(glm::radians(p.degrees))};
}

std::map<const Object*, std::string> replayPartLabels(const std::vector<Object*>& vehicles) {
  std::map<const Object*, std::string> out;
  for (Object* v : vehicles)
    if (Object* blast = v ? findNamed(*v, "blastobj") : nullptr) out[blast] = "fireball";
  return out;
}

std::function<std::vector<Object*>()> detachedRagdoll(eng::Scene& scene, const BikerAnim* rider) {
  if (!rider) return {};
  // Each crash's ragdoll, looked for once when the rider leaves the bike and let go as soon as he is
  // back on it (the restart removes the ragdoll), so the next crash's is looked for afresh.
  // A restart and a crash in the same frame swap one ragdoll for the next without a step between:
  // the rider's count of them tells the new one from the removed one.
  struct Found {
    bool looked = false;
    std::uint32_t thrown = 0;
    std::vector<Object*> parts;
  };
  auto found = std::make_shared<Found>();
  return [&scene, rider, found]() -> std::vector<Object*> {
    if (!rider->ragdollOut()) {
      found->parts.clear();
      found->looked = false;
      return {};
    }
    if (found->looked && found->thrown == rider->ragdollsThrown()) return found->parts;
    found->looked = true;
    found->thrown = rider->ragdollsThrown();
    found->parts.clear();
    Object* copy = nullptr;
    for (const auto& o : scene.objects())
      if (!o->isDestroyed() && o->activeSelf() && o->name() == BikerAnim::kRagdollCopy) copy = o.get();
    if (!copy) return {};
    found->parts = {copy};
    for (const BikeRagdoll::Limb& limb : BikeRagdoll::kLimbs) {
      const std::string_view path(limb.path);
      const std::size_t slash = path.rfind('/');
      if (Object* bone = findNamed(*copy, slash == std::string_view::npos ? path : path.substr(slash + 1))) found->parts.push_back(bone);
    }
    return found->parts;
  };
}
