// Autopilot: pure pursuit on a point ahead for the steering, and for the pedals the lowest speed that
// any stretch within braking distance asks for.
#include "level/CourseAutopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Scene.h"
#include "level/CourseTrack.h"
#include "packages/cars/CarController.h"
#include "packages/cars/Drivetrain.h"

namespace {
// What the planner counts on the brakes for, m/s^2 (the cars stop harder; this leaves room).
constexpr float kBraking = 5.0f;
constexpr float kRadToDeg = 57.2957795f;
}  // namespace

bool CourseAutopilot::demo = false;

const CoursePath* CourseAutopilot::path() const { return track && track->path ? track->path.get() : nullptr; }

bool CourseAutopilot::findTargets() {
  if (car && !car->object().activeInHierarchy()) car = nullptr;
  if (!car) car = scene().findFirst<cars::CarController>();
  if (track && !track->object().activeInHierarchy()) track = nullptr;
  if (!track) {
    for (auto& o : scene().objects())
      if (o->activeInHierarchy())
        if (auto* t = o->get<CourseTrack>(); t && t->path && !t->broken) {
          track = t;
          hint_ = 0;
          progress_ = 0;
          break;
        }
  }
  return car && path();
}

float CourseAutopilot::speedTarget(float along) const {
  const CoursePath& p = *path();
  // The fastest speed now from which every stretch ahead can still be met braking at kBraking.
  float best = 1e9f;
  const float current = std::max(0.0f, car->speedKmh() / 3.6f);
  const float window = current * current / (2 * kBraking) + 30;
  std::size_t i = nearestSample(p, pointAt(p, along, false), hint_);
  for (; i < p.samples.size(); ++i) {
    const PathSample& s = p.samples[i];
    const float ahead = std::max(0.0f, s.distance - along);
    if (ahead > window) break;
    const float v = s.speedKmh / 3.6f;
    best = std::min(best, std::sqrt(v * v + 2 * kBraking * ahead));
  }
  return best * 3.6f;
}

void CourseAutopilot::update() {
  if (!holdLooked_ && !holdWhileActive.empty()) hold_ = scene().findAny(holdWhileActive);
  holdLooked_ = true;
  if (hold_ && hold_->activeInHierarchy()) return;
  if (!findTargets()) return;
  const CoursePath& p = *path();
  const eng::Vec3 pos = car->transform().position();
  hint_ = nearestSample(p, pos, hint_);
  const PathSample& here = p.samples[hint_];
  // Where along the line the car is: the sample's distance plus the projection onto its direction.
  const float along = here.distance + glm::dot(pos - here.position, here.forward);
  progress_ = std::max(progress_, along);
  offLine_ = glm::length(pos - pointAt(p, along, false));

  const float speed = car->speedKmh() / 3.6f;
  const float lookAhead = std::clamp(6.0f + 0.45f * std::abs(speed), 8.0f, 32.0f);
  const eng::Vec3 aim = pointAt(p, along + lookAhead, true);
  const eng::Vec3 local = car->transform().inverseTransformDirection(aim - pos);
  const float flat = std::max(1.0f, std::sqrt(local.x * local.x + local.z * local.z));
  const float alpha = std::atan2(local.x, local.z);
  const float curvature = 2 * std::sin(alpha) / flat;
  const float wheelAngle = std::atan(curvature * car->settings.wheelBase) * kRadToDeg;
  const float limit = std::max(1.0f, cars::steerLimit(car->settings, car->speedKmh()));

  cars::CarInput in;
  in.steer = std::clamp(wheelAngle / limit, -1.0f, 1.0f);
  targetKmh_ = speedTarget(along);
  const float kmh = car->speedKmh();
  if (targetKmh_ < 1) {
    // Past the end point: stop, and hold it with the handbrake (the brake alone would select reverse).
    in.throttle = 0;
    in.brake = kmh > 3 ? 1.0f : 0.0f;
    in.handbrake = kmh <= 3;
  } else if (kmh < targetKmh_ - 2) {
    in.throttle = std::clamp((targetKmh_ - kmh) * 0.1f + 0.4f, 0.0f, 1.0f);
  } else if (kmh > targetKmh_ + 3) {
    in.brake = std::clamp((kmh - targetKmh_) * 0.08f, 0.0f, 1.0f);
  } else {
    in.throttle = 0.35f;
  }
  const bool airborne = !car->groundedFL && !car->groundedFR && !car->groundedRL && !car->groundedRR;
  if (airborne) in.steer = 0;
  car->overrideInput(in);
}

void CourseAutopilot::dumpFields(eng::JsonWriter& j) const {
  j.key("progress").value(double(progress_));
  j.key("offLine").value(double(offLine_));
  j.key("targetKmh").value(double(targetKmh_));
}
