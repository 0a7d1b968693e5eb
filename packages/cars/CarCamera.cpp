// Follow camera motion. The heading follows the car's motion rather than its nose, so a spin or a flip
// in the air does not whip the view around; reversing, it follows the nose.
#include "packages/cars/CarCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace cars {

using eng::Vec3;

namespace {
float approachAngle(float from, float to, float t) {
  float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
  return from + d * t;
}
Vec3 backOf(float heading) {
  const float h = glm::radians(heading);
  return {-std::sin(h), 0, -std::cos(h)};
}
// The camera keeps this far in front of a surface it would otherwise stand behind.
constexpr float kClearance = 0.35f;
}  // namespace

float CarCamera::targetHeading() const {
  if (const auto* body = target->get<eng::Rigidbody>()) {
    const Vec3 v = body->velocity();
    const Vec3 flat(v.x, 0, v.z);
    const Vec3 nose = target->transform().forward();
    if (glm::length(flat) > 4.0f && glm::dot(flat, Vec3(nose.x, 0, nose.z)) > 0)
      return glm::degrees(std::atan2(flat.x, flat.z));
  }
  const Vec3 forward = target->transform().forward();
  if (std::abs(forward.y) > 0.95f) return heading_;  // pointing straight up or down: keep the old heading
  return glm::degrees(std::atan2(forward.x, forward.z));
}

float CarCamera::sizeFactor() const {
  // The body collider tells how long and tall the vehicle is.
  for (eng::Object* child : target->children())
    if (const auto* box = child->get<eng::BoxCollider>(); box && !box->isTrigger()) {
      const Vec3 size = box->size();
      return std::max({1.0f, size.z / 4.2f, size.y / 1.3f});
    }
  return 1;
}

Vec3 CarCamera::placeFor(float heading) const {
  const float k = sizeFactor();
  const bool high = view == View::High;
  const float back = distance * (high ? kHighMetres : kChaseMetres) * k;
  const float up = (high ? 5.5f : 2.5f) * k;
  return target->transform().position() + backOf(heading) * back + Vec3(0, up, 0);
}

Vec3 CarCamera::lookPoint(float heading) const {
  // A point a little ahead of and above the car, so the car sits in the lower middle of the picture
  // with the road ahead above it.
  const float k = sizeFactor();
  const bool high = view == View::High;
  return target->transform().position() - backOf(heading) * (high ? 7.0f : 6.0f) * k + Vec3(0, (high ? 0.2f : 1.0f) * k, 0);
}

Vec3 CarCamera::clear(const Vec3& place) const {
  const auto* world = scene().findSystem<eng::PhysicsWorld>();
  if (!world) return place;
  const Vec3 from = target->transform().position() + Vec3(0, 1.0f * sizeFactor(), 0);
  const Vec3 ray = place - from;
  const float length = glm::length(ray);
  if (length < 0.01f) return place;
  const auto hit = world->raycast(from, ray / length, length + kClearance, eng::kDefaultRaycastLayers, target->get<eng::Rigidbody>());
  if (!hit) return place;
  return from + ray / length * std::max(0.5f, hit->distance - kClearance);
}

void CarCamera::framing(Vec3& place, Vec3& look) const {
  place = clear(placeFor(heading_));
  look = lookPoint(heading_);
}

void CarCamera::snap() {
  if (!target) return;
  heading_ = targetHeading();
  Vec3 place, look;
  framing(place, look);
  offset_ = placeFor(heading_) - target->transform().position();
  transform().setPosition(place);
  transform().lookAt(look);
}

void CarCamera::switchView() { view = view == View::Chase ? View::High : View::Chase; }

void CarCamera::lateUpdate() {
  if (!target) return;
  const float dt = engine().time().deltaTime();
  heading_ = approachAngle(heading_, targetHeading(), 1.0f - std::exp(-rotationDamping * dt));
  const Vec3 car = target->transform().position();
  const Vec3 wanted = placeFor(heading_);
  // Across the ground the camera eases its place relative to the car, so it keeps its distance at any
  // speed instead of trailing further behind the faster the car goes; the height eases in the world,
  // so a jump or a drop is seen as one.
  const float along = 1.0f - std::exp(-positionDamping * dt);
  const Vec3 want = wanted - car;
  offset_.x = glm::mix(offset_.x, want.x, along);
  offset_.z = glm::mix(offset_.z, want.z, along);
  Vec3 next = car + Vec3(offset_.x, 0, offset_.z);
  next.y = glm::mix(transform().position().y, wanted.y, 1.0f - std::exp(-heightDamping * dt));
  // Never left far behind (a long fall): at most a quarter farther than its place.
  const float most = glm::length(want) * 1.25f;
  if (glm::length(next - car) > most) next = car + glm::normalize(next - car) * most;
  offset_ = next - car;
  transform().setPosition(clear(next));
  transform().lookAt(lookPoint(heading_));
}

void CarCamera::dumpFields(eng::JsonWriter& j) const {
  j.field("distance", double(distance)).field("highView", view == View::High);
  if (target) j.field("toCar", double(glm::length(transform().position() - target->transform().position())));
}

}  // namespace cars
