/*
 * Finds the active course, projects a vehicle onto its centre line, and derives an arc to steer
 * along, a speed to hold and the pedals for it. findTrack or takeWheel must have returned true
 * before aim or speedTargetKmh runs, because both dereference path() unchecked. aim comes first in
 * a step: it refreshes the sample hint and yields the distance along the line that speedTargetKmh
 * starts from.
 */
#include "level/CourseLineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "level/CourseTrack.h"
#include "packages/cars/CarController.h"

bool CourseLineFollower::findTrack(eng::Scene& scene) {
  if (track_ && !track_->object().activeInHierarchy()) track_ = nullptr;
  if (!track_) {
    for (auto& o : scene.objects())
      if (o->activeInHierarchy())
        if (auto* t = o->get<CourseTrack>(); t && t->path && !t->broken) {
          track_ = t;
          hint_ = 0;
          progress_ = 0;
          break;
        }
  }
  return path() != nullptr;
}

bool CourseLineFollower::takeWheel(eng::Scene& scene, const std::string& holdWhileActive, cars::CarController*& car) {
  if (!holdLooked_ && !holdWhileActive.empty()) hold_ = scene.findAny(holdWhileActive);
  holdLooked_ = true;
  if (hold_ && hold_->activeInHierarchy()) return false;
  if (car && !car->object().activeInHierarchy()) car = nullptr;
  if (!car) car = scene.findFirst<cars::CarController>();
  return findTrack(scene) && car;
}

const CoursePath* CourseLineFollower::path() const { return track_ && track_->path ? track_->path.get() : nullptr; }

CourseLineFollower::Aim CourseLineFollower::aim(const eng::Transform& body, float speed) {
  return aim(body.position(), body.rotation(), speed);
}

CourseLineFollower::Aim CourseLineFollower::aim(const eng::Vec3& pos, const eng::Quat& rotation, float speed) {
  const CoursePath& p = *path();
  hint_ = nearestSample(p, pos, hint_);
  const PathSample& here = p.samples[hint_];
  Aim a;
  // Where along the line the vehicle is: the sample's distance plus the projection onto its direction.
  a.along = here.distance + glm::dot(pos - here.position, here.forward);
  progress_ = std::max(progress_, a.along);
  // Measured from the road's centre, whereas the aim point below includes the lane, so holding a
  // lane 3 m out reads as about 3 m.
  offLine_ = glm::length(pos - pointAt(p, a.along, false));

  a.curvature = curvatureTowards(pos, rotation, pointAt(p, a.along + lookAhead(speed), true));
  return a;
}

// At 20 m/s this gives 6 + 9 = 15 m; the clamp takes over below about 4.4 m/s and above about 58
// m/s.
float CourseLineFollower::lookAhead(float speed) { return std::clamp(6.0f + 0.45f * std::abs(speed), 8.0f, 32.0f); }

float CourseLineFollower::curvatureTowards(const eng::Vec3& pos, const eng::Quat& rotation, const eng::Vec3& target) {
  const eng::Vec3 local = glm::inverse(rotation) * (target - pos);
  // The 1 m floor keeps the division finite when the target is almost on the vehicle.
  const float flat = std::max(1.0f, std::sqrt(local.x * local.x + local.z * local.z));
  // A target 10 m ahead and 10 m right is 45 degrees off at 14.1 m: 2 * 0.707 / 14.1 = 0.1, a 10 m
  // radius.
  return 2 * std::sin(std::atan2(local.x, local.z)) / flat;
}

float CourseLineFollower::speedTargetKmh(float along, float speed, float braking, const StretchLimit& limit) const {
  const CoursePath& p = *path();
  float best = 1e9f;
  const float current = std::max(0.0f, speed);
  // Braking distance to a standstill plus 30 m of margin; `braking` must be above zero.
  const float window = current * current / (2 * braking) + 30;
  for (std::size_t i = nearestSample(p, pointAt(p, along, false), hint_); i < p.samples.size(); ++i) {
    const PathSample& s = p.samples[i];
    const float ahead = std::max(0.0f, s.distance - along);
    if (ahead > window) break;
    float v = s.speedKmh / 3.6f;
    if (limit && i + 1 < p.samples.size()) v = limit(s, p.samples[i + 1], v);
    // A 10 m/s stretch 50 m ahead with braking 8 allows sqrt(100 + 800) = 30 m/s now.
    best = std::min(best, std::sqrt(v * v + 2 * braking * ahead));
  }
  return best * 3.6f;
}

cars::CarInput CourseLineFollower::pedals(float kmh, float targetKmh, Stopping stopping) {
  cars::CarInput in;
  if (targetKmh < 1) {
    // Past the end point: stop and stay stopped.
    in.brake = kmh > stopping.holdBelowKmh ? 1.0f : 0.0f;
    in.handbrake = stopping.handbrakeAllTheWay || kmh <= stopping.holdBelowKmh;
  } else if (kmh < targetKmh - 2) {
    // 5 km/h short gives 0.9; from 6 short it is full throttle.
    in.throttle = std::clamp((targetKmh - kmh) * 0.1f + 0.4f, 0.0f, 1.0f);
  } else if (kmh > targetKmh + 3) {
    in.brake = std::clamp((kmh - targetKmh) * 0.08f, 0.0f, 1.0f);
  } else {
    in.throttle = 0.35f;
  }
  return in;
}
