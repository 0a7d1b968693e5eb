// Autopilot: pure pursuit on a point ahead for the steering, and for the pedals the lowest speed that
// any stretch within braking distance asks for.
#include "level/CourseAutopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Scene.h"
#include "packages/cars/CarController.h"
#include "packages/cars/Drivetrain.h"

namespace {
// What the planner counts on the brakes for, m/s^2 (the cars stop harder; this leaves room).
constexpr float kBraking = 5.0f;
constexpr float kRadToDeg = 57.2957795f;
}  // namespace

bool CourseAutopilot::demo = false;

void CourseAutopilot::fixedUpdate() {
  if (!line_.takeWheel(scene(), holdWhileActive, car)) return;
  const float kmh = car->speedKmh();
  const CourseLineFollower::Aim aim = line_.aim(car->transform(), kmh / 3.6f);
  const float wheelAngle = std::atan(aim.curvature * car->settings.wheelBase) * kRadToDeg;
  const float limit = std::max(1.0f, cars::steerLimit(car->settings, kmh));

  targetKmh_ = line_.speedTargetKmh(aim.along, kmh / 3.6f, kBraking);
  cars::CarInput in = CourseLineFollower::pedals(kmh, targetKmh_, {.holdBelowKmh = 3});
  in.steer = std::clamp(wheelAngle / limit, -1.0f, 1.0f);
  const bool airborne = !car->groundedFL && !car->groundedFR && !car->groundedRL && !car->groundedRR;
  if (airborne) in.steer = 0;
  car->overrideInput(in);
}

void CourseAutopilot::dumpFields(eng::JsonWriter& j) const {
  j.key("progress").value(double(progress()));
  j.key("offLine").value(double(offLine()));
  j.key("targetKmh").value(double(targetKmh_));
}
