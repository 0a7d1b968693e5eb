// Follow camera motion. The direction of view follows the car's motion rather than its nose, so a spin
// or a flip in the air does not whip the view around; reversing, it follows the nose.
#include "packages/cars/CarCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ClearLine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "packages/cars/CarController.h"

namespace cars {

using eng::Vec3;

namespace {
constexpr Vec3 kWorldUp{0, 1, 0};
// A car of ordinary size: framed as it is; bigger ones push the views back in proportion.
constexpr float kOrdinaryLength = 4.2f;
constexpr float kOrdinaryRoof = 1.35f;
// How quickly the camera eases back out once what pulled it in is gone, per second.
constexpr float kReachOutRate = 2.5f;
// The trackside camera waits this far ahead of the car and this far to the side (times the size).
constexpr float kTracksideAhead = 35;
constexpr float kTracksideSide = 7;
// It stands this high above the ground it finds, looking for it this far above and below its height,
// and comes no nearer the car's line than this looking for ground; finding none, it stands this high
// (times the size) above the line.
constexpr float kTracksideHeight = 0.8f;
constexpr float kTracksideSearch = 3;
constexpr float kTracksideEdge = 2.5f;
constexpr float kTracksideOverhead = 3;
// Where the road 35 m ahead is a gap it looks for ground this far ahead; it is placed again once the car
// is this far from it.
constexpr float kTracksideNear = 15;
constexpr float kTracksideFarthest = 70;
// In the air the chase views keep at least this far above the road the car last stood on.
constexpr float kAboveFloor = 1.5f;

float ease(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

// v without its part along the unit vector n, normalised; fallback where v runs along n.
Vec3 across(const Vec3& v, const Vec3& n, const Vec3& fallback) {
  const Vec3 flat = v - n * glm::dot(v, n);
  const float len = glm::length(flat);
  return len > 1e-3f ? flat / len : fallback;
}

// The body collider tells how long and tall the vehicle is.
const eng::BoxCollider* bodyBoxOf(const eng::Object& vehicle, const eng::Object** holder) {
  for (eng::Object* child : vehicle.children())
    if (const auto* box = child->get<eng::BoxCollider>(); box && !box->isTrigger()) {
      *holder = child;
      return box;
    }
  return nullptr;
}
}  // namespace

float CarCamera::roofHeight() const {
  const eng::Object* holder = nullptr;
  if (const auto* box = bodyBoxOf(*target, &holder))
    return holder->transform().localPosition().y + box->center().y + box->size().y * 0.5f;
  return kOrdinaryRoof;
}

float CarCamera::sizeFactor() const {
  if (!target) return 1;
  const eng::Object* holder = nullptr;
  const auto* box = bodyBoxOf(*target, &holder);
  const float length = box ? box->size().z : kOrdinaryLength;
  return std::max({1.0f, length / kOrdinaryLength, roofHeight() / kOrdinaryRoof});
}

bool CarCamera::grounded() const {
  const auto* car = target->get<CarController>();
  return !car || car->groundedFL || car->groundedFR || car->groundedRL || car->groundedRR;
}

Vec3 CarCamera::targetUp() const {
  // On a wall, a loop or a tube the views turn with the car; in the air and on ordinary slopes they
  // keep the world's up, so a tumble does not roll the picture.
  if (!grounded()) return kWorldUp;
  const Vec3 carUp = target->transform().up();
  const float w = std::clamp((0.85f - carUp.y) / 0.45f, 0.0f, 1.0f);
  const Vec3 up = glm::mix(kWorldUp, carUp, w);
  const float len = glm::length(up);
  return len > 1e-3f ? up / len : kWorldUp;
}

Vec3 CarCamera::targetForward() const {
  const Vec3 nose = target->transform().forward();
  Vec3 along = nose;
  if (const auto* body = target->get<eng::Rigidbody>()) {
    const Vec3 v = body->velocity();
    const Vec3 flat = v - up_ * glm::dot(v, up_);
    if (glm::length(flat) > 4.0f && glm::dot(flat, nose) > 0) along = v;
  }
  return across(along, up_, forward_);
}

Vec3 CarCamera::probeOrigin() const {
  return target->transform().position() + target->transform().up() * (roofHeight() + kProbeRadius + 0.15f);
}

void CarCamera::wanted(Vec3& place, Vec3& look) const {
  const float k = sizeFactor();
  const Vec3 car = target->transform().position();
  switch (view) {
    case View::Chase:
    case View::Far: {
      const bool far = view == View::Far;
      place = car - forward_ * distance * (far ? kFarMetres : kChaseMetres) * k + up_ * (far ? 6.0f : 2.5f) * k;
      // A point ahead of and above the car, so the car sits in the lower middle of the picture with the
      // road ahead above it.
      look = car + forward_ * (far ? 10.0f : 6.0f) * k + up_ * (far ? 0.5f : 1.0f) * k;
      return;
    }
    case View::Hood: {
      const eng::Transform& t = target->transform();
      place = t.transformPoint({0, roofHeight() + 0.25f, 0.1f * kOrdinaryLength * k});
      look = place + t.forward() * 30.0f;
      return;
    }
    case View::Trackside:
      place = trackside_;
      look = car + up_ * roofHeight() * 0.5f;
      return;
  }
}

float CarCamera::clearLength(const Vec3& origin, const Vec3& place) const {
  return eng::clearLength(scene().findSystem<eng::PhysicsWorld>(), origin, place, kProbeRadius, target->get<eng::Rigidbody>());
}

void CarCamera::placeTrackside() {
  const float k = sizeFactor();
  const Vec3 car = target->transform().position();
  const Vec3 side = glm::normalize(glm::cross(up_, forward_));
  const bool wasSet = tracksideSet_;
  tracksideSet_ = true;
  const auto* world = scene().findSystem<eng::PhysicsWorld>();
  if (!world) {
    trackside_ = car + forward_ * kTracksideAhead * k + side * kTracksideSide * k + up_ * kTracksideHeight;
    return;
  }
  const eng::Rigidbody* own = target->get<eng::Rigidbody>();
  auto groundBelow = [&](const Vec3& p) {
    return world->raycast(p + up_ * kTracksideSearch, -up_, 2 * kTracksideSearch, eng::kDefaultRaycastLayers, own);
  };
  // Beside an elevated deck the point to the side is open air: the camera stands on the first solid
  // ground found from there in towards the road (the deck's edge at the latest), on either side, and
  // nearer the car where the road ahead is a jump's gap.
  for (const float ahead : {kTracksideAhead, kTracksideNear}) {
    const Vec3 along = car + forward_ * ahead * k;
    for (const float sign : {1.0f, -1.0f})
      for (float out = kTracksideSide * k; out >= kTracksideEdge; out -= 1.0f)
        if (const auto hit = groundBelow(along + side * (sign * out))) {
          trackside_ = hit->point + up_ * kTracksideHeight;
          return;
        }
  }
  // Nothing solid beside the line (a beam): it watches from above the line ahead.
  for (const float ahead : {kTracksideAhead, kTracksideNear})
    if (const auto hit = groundBelow(car + forward_ * ahead * k)) {
      trackside_ = hit->point + up_ * kTracksideOverhead * k;
      return;
    }
  // Only a gap ahead (the car is on a kicker or in the air): it stays where it stood, on the ground.
  if (wasSet && glm::length(car - trackside_) < kTracksideFarthest * k) return;
  trackside_ = car + forward_ * kTracksideAhead * k + up_ * kTracksideOverhead * k;
}

void CarCamera::snap() {
  if (!target) return;
  up_ = targetUp();
  forward_ = targetForward();
  placeTrackside();
  floor_ = target->transform().position().y;
  Vec3 place, look;
  wanted(place, look);
  offset_ = place - target->transform().position();
  const Vec3 origin = probeOrigin();
  const float length = glm::length(place - origin);
  reach_ = length > 0.01f ? clearLength(origin, place) / length : 1.0f;
  transform().setPosition(origin + (place - origin) * reach_);
  transform().lookAt(look, up_);
}

void CarCamera::switchView() {
  view = View((int(view) + 1) % 4);
  if (view == View::Trackside) tracksideSet_ = false;
}

void CarCamera::lateUpdate() {
  if (!target) return;
  const float dt = engine().time().deltaTime();
  const Vec3 up = glm::mix(up_, targetUp(), ease(rotationDamping, dt));
  if (glm::length(up) > 1e-3f) up_ = glm::normalize(up);
  const Vec3 forward = glm::mix(forward_, targetForward(), ease(rotationDamping, dt));
  forward_ = across(forward, up_, forward_);

  const Vec3 car = target->transform().position();
  if (view == View::Trackside) {
    const float k = sizeFactor();
    const Vec3 fromCamera = car - trackside_;
    if (!tracksideSet_ || glm::dot(fromCamera, forward_) > 25.0f * k || glm::length(fromCamera) > kTracksideFarthest * k)
      placeTrackside();
  }
  Vec3 place, look;
  wanted(place, look);

  Vec3 next = place;
  if (view == View::Chase || view == View::Far) {
    // Across the ground the camera eases its place relative to the car, so it keeps its distance at any
    // speed instead of trailing further behind the faster the car goes; the height eases in the world,
    // so a jump or a drop is seen as one.
    const Vec3 want = place - car;
    offset_ = glm::mix(offset_, want, ease(positionDamping, dt));
    const Vec3 sideways = offset_ - up_ * glm::dot(offset_, up_);
    const float height = glm::mix(glm::dot(transform().position() - car, up_), glm::dot(want, up_), ease(heightDamping, dt));
    next = car + sideways + up_ * height;
    // Never left far behind (a long fall): at most a quarter farther than its place.
    const float most = glm::length(want) * 1.25f;
    if (glm::length(next - car) > most) next = car + glm::normalize(next - car) * most;
    // A car in the air may be falling off the course: the camera does not follow it below the road it
    // last stood on, and waits there (after a fail it stops) looking down rather than up from beneath.
    if (grounded()) floor_ = car.y;
    else next.y = std::max(next.y, floor_ + kAboveFloor * sizeFactor());
    offset_ = next - car;
  }

  // Pulled in at once where the line to the car is blocked, eased back out once it clears.
  const Vec3 origin = probeOrigin();
  const float length = glm::length(next - origin);
  const float share = length > 0.01f ? clearLength(origin, next) / length : 1.0f;
  reach_ = share < reach_ ? share : reach_ + (share - reach_) * ease(kReachOutRate, dt);
  transform().setPosition(origin + (next - origin) * reach_);
  if (glm::length(look - transform().position()) > 1e-3f) transform().lookAt(look, up_);
}

void CarCamera::dumpFields(eng::JsonWriter& j) const {
  j.field("distance", double(distance)).field("view", int(view)).field("highView", view == View::Far);
  j.field("reach", double(reach_));
  if (target) j.field("toCar", double(glm::length(transform().position() - target->transform().position())));
}

}  // namespace cars
