// Car effects, read from the car's state: its velocity from step to step, its wheels' contacts and slip.
#include "packages/cars/CarEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelHit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkidMarks.h"
#include "packages/cars/CarController.h"

namespace cars {

using eng::Vec3;
using eng::Vec4;

// A car assigned beforehand is kept; otherwise the one on this object is used. If the car or the
// body is missing, both update methods return at once.
void CarEffects::start() {
  if (!car) car = object().get<CarController>();
  body_ = object().get<eng::Rigidbody>();
}

// Watches each physics step for two events: a sudden gain in speed, which lights the flame that
// lateUpdate() draws, and the end of a flight, which calls land().
void CarEffects::fixedUpdate() {
  if (!car || !body_) return;
  const Vec3 v = body_->velocity();
  const Vec3 forward = transform().forward();
  // Only the gain along the nose since the last step counts, so braking or a sideways knock does
  // not light the flame. haveLast_ skips the first step, which has nothing to compare with. A new
  // shove restarts the timer instead of adding to it.
  if (haveLast_ && glm::dot(v - lastVelocity_, forward) > shoveSpeed) flame_ = flameSeconds;
  lastVelocity_ = v;
  haveLast_ = true;

  const bool grounded = car->groundedFL || car->groundedFR || car->groundedRL || car->groundedRR;
  if (!grounded) {
    airTime_ += engine().time().deltaTime();
    // Keeps the fastest fall of the flight, because the contact may already have slowed the body
    // by the step that sees the wheels grounded. While the car rises, -v.y is negative and changes
    // nothing.
    fallSpeed_ = std::max(fallSpeed_, -v.y);
    return;
  }
  // Both limits must be met, so a short hop or a gentle touchdown raises no dust. The totals are
  // cleared on every grounded step either way, so each flight is judged alone.
  if (airTime_ >= minAirSeconds && fallSpeed_ >= dustFallSpeed) land(fallSpeed_);
  airTime_ = 0;
  fallSpeed_ = 0;
}

void CarEffects::land(float fallSpeed) {
  ++landings_;
  // Runs from 0 at dustFallSpeed to 1 at 8 m/s above it. At 4 m/s above, hard is 0.5, so each
  // touching wheel throws 6 + 5 = 11 puffs that grow to 4.2.
  const float hard = std::clamp((fallSpeed - dustFallSpeed) / 8, 0.0f, 1.0f);
  const Vec3 v = body_->velocity();
  for (eng::WheelCollider* w : {car->wheelFL, car->wheelFR, car->wheelRL, car->wheelRR}) {
    eng::WheelHit hit;
    if (!w || !w->getGroundHit(hit)) continue;
    if (smoke)
      smoke->emit({.position = hit.point + Vec3(0, 0.2f, 0), .positionSpread = {0.3f, 0.1f, 0.3f}, .velocity = v * 0.3f + Vec3(0, 2.0f, 0),
                   .velocitySpread = {3.5f, 1.2f, 3.5f}, .count = 6 + int(10 * hard), .lifeMin = 0.8f, .lifeMax = 1.6f,
                   .sizeStart = 1.0f, .sizeEnd = 3.2f + 2.0f * hard, .colorStart = {0.82f, 0.78f, 0.7f, 0.85f},
                   .colorEnd = {0.88f, 0.85f, 0.8f, 0}, .gravity = -0.2f, .drag = 2.2f});
    if (glow && fallSpeed >= sparkFallSpeed)
      glow->emit({.position = hit.point + Vec3(0, 0.1f, 0), .positionSpread = {0.2f, 0.05f, 0.2f}, .velocity = v * 0.6f + Vec3(0, 2.5f, 0),
                  .velocitySpread = {4, 2.5f, 4}, .count = 10, .lifeMin = 0.25f, .lifeMax = 0.6f, .sizeStart = 0.09f,
                  .sizeEnd = 0.04f, .colorStart = {1, 0.85f, 0.4f, 1}, .colorEnd = {1, 0.3f, 0.05f, 0}, .gravity = 12,
                  .drag = 0.5f, .stretch = 0.05f});
  }
}

void CarEffects::lateUpdate() {
  if (!car || !body_) return;
  const float dt = engine().time().deltaTime();
  if (dt <= 0) return;  // paused: nothing moves, nothing is thrown off
  const Vec3 v = body_->velocity();
  const float speed = glm::length(v);
  const Vec3 forward = transform().forward();

  // Slides: marks and smoke where a tyre slips on the ground.
  const std::array<eng::WheelCollider*, 4> wheels{car->wheelFL, car->wheelFR, car->wheelRL, car->wheelRR};
  for (std::size_t i = 0; i < 4; ++i) {
    eng::WheelHit hit;
    // Cleared first, so a wheel in the air reports no slide.
    slide_[i] = 0;
    if (!wheels[i] || !wheels[i]->getGroundHit(hit)) {
      // Forgets the last mark, so the next one is not joined to it across the gap.
      marks_[i] = -1;
      continue;
    }
    // Sideways slip counts double, as in the car's skid sound. A sideways slip of 0.4 gives 0.8,
    // and then a slide of (0.8 - 0.5) * 1.6 = 0.48.
    const float slip = std::max(std::abs(hit.sidewaysSlip) * 2.0f, std::abs(hit.forwardSlip));
    slide_[i] = speed > 2.5f ? std::clamp((slip - 0.5f) * 1.6f, 0.0f, 1.0f) : 0;
    if (slide_[i] <= 0) {
      marks_[i] = -1;
      continue;
    }
    // The returned index is handed back on the next frame, so marks of one unbroken slide follow
    // on from each other.
    if (skids) marks_[i] = skids->add(hit.point, hit.normal, slide_[i], marks_[i]);
    if (smoke)
      smoke->emit({.position = hit.point + Vec3(0, 0.25f, 0), .positionSpread = {0.15f, 0.05f, 0.15f}, .velocity = v * 0.15f + Vec3(0, 0.9f, 0),
                   .velocitySpread = {0.8f, 0.4f, 0.8f}, .count = slide_[i] > 0.5f ? 2 : 1, .lifeMin = 0.8f, .lifeMax = 1.5f,
                   .sizeStart = 0.5f, .sizeEnd = 2.2f, .colorStart = {0.9f, 0.9f, 0.92f, 0.22f + 0.3f * slide_[i]},
                   .colorEnd = {0.95f, 0.95f, 0.97f, 0}, .gravity = -0.4f, .drag = 1.6f});
  }

  if (!glow) return;
  flame_ = std::max(0.0f, flame_ - dt);
  if (flame_ > 0) {
    // Full strength until the last 0.4 seconds, then a fade: with 0.1 s left it is 0.25, so the
    // flame leaves at 2.25 m/s and starts at size 0.22.
    const float strength = std::min(1.0f, flame_ / 0.4f);
    for (const Vec3& local : exhausts) {
      const Vec3 at = transform().transformPoint(local);
      // The car's own velocity is the base, so the flame stays at the exhaust instead of being
      // left behind at speed.
      glow->emit({.position = at, .positionSpread = Vec3(0.04f), .velocity = v - forward * (9 * strength), .velocitySpread = Vec3(0.7f),
                  .count = 3, .lifeMin = 0.08f, .lifeMax = 0.16f, .sizeStart = 0.4f * strength + 0.12f, .sizeEnd = 0.1f,
                  .colorStart = {0.25f, 0.45f, 1.0f, 0.55f}, .colorEnd = {1.0f, 0.3f, 0.02f, 0}});
      glow->emit({.position = at + Vec3(0, 0.12f, 0), .velocity = v - forward * 6.0f + Vec3(0, 1.5f, 0), .velocitySpread = Vec3(0.5f),
                  .count = 1, .lifeMin = 0.12f, .lifeMax = 0.2f, .sizeStart = 0.35f, .sizeEnd = 0.15f,
                  .colorStart = {1, 0.55f, 0.1f, 0.6f}, .colorEnd = {1, 0.2f, 0.0f, 0}});
    }
  }
  // Streaks: thin lines of rushing air round the car, left behind it as it goes.
  const float fast = std::clamp((speed - streakSpeed) / 15, 0.0f, 1.0f);
  const float rate = (flame_ > 0 ? 60.0f : 0.0f) + 50 * fast;
  // The carry keeps fractions of a streak between frames, so the rate holds at any frame rate. At
  // 50 per second and 60 frames, 0.83 gives none, then 1.67 gives one and leaves 0.67.
  streakCarry_ += rate * dt;
  // The speed limit also keeps the division by speed below away from zero.
  if (speed > 5 && streakCarry_ >= 1) {
    const int n = int(streakCarry_);
    streakCarry_ -= float(n);
    const Vec3 dir = v / speed;
    // Streaks start 4 m ahead along the motion, not the nose, and barely move, so the car rushes
    // past them.
    glow->emit({.position = transform().position() + dir * 4.0f + Vec3(0, 1.0f, 0), .positionSpread = {2.6f, 1.2f, 2.6f},
                .velocity = dir * 0.5f, .count = n, .lifeMin = 0.18f, .lifeMax = 0.3f, .sizeStart = 0.07f, .sizeEnd = 0.04f,
                .colorStart = {1, 1, 1, 0.7f}, .colorEnd = {1, 1, 1, 0}, .stretch = 6});
  }
}

void CarEffects::dumpFields(eng::JsonWriter& j) const {
  j.field("flame", double(flame_)).field("landings", landings_);
  // Wheel order is front left, front right, rear left, rear right.
  j.key("slide").beginArray();
  for (float s : slide_) j.value(double(s));
  j.endArray();
}

}  // namespace cars
