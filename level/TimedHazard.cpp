#include "level/TimedHazard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace {
constexpr double kTau = 6.283185307179586;

// The crusher's cycle: a slam in the first tenth (falling as a dropped weight does), a rest on the road,
// a slow wind back up, then a wait at the top; the waits are what a driver times.
float crushHeight(double cycle) {
  if (cycle < 0.10) {
    const double f = cycle / 0.10;
    return float(1.0 - f * f);
  }
  if (cycle < 0.30) return 0;
  if (cycle < 0.60) return float((cycle - 0.30) / 0.30);
  return 1;
}
}  // namespace

HazardPose hazardPoseAt(const HazardTiming& timing, double t) {
  const double period = std::max(0.05, double(timing.period));
  double cycle = std::fmod(t / period + double(timing.phase), 1.0);
  if (cycle < 0) cycle += 1;
  const float a = timing.amplitude;
  const float wave = float(std::sin(kTau * cycle));
  HazardPose p;
  switch (timing.move) {
    case HazardMove::Slide: p.offset.x = a * wave; break;
    case HazardMove::Swing: p.degrees.z = a * wave; break;
    case HazardMove::Spin: p.degrees.y = float(360.0 * cycle); break;
    case HazardMove::Lift: p.offset.y = a * 0.5f * (1 - float(std::cos(kTau * cycle))); break;
    case HazardMove::Crush: p.offset.y = a * crushHeight(cycle); break;
    case HazardMove::Roll: p.degrees.z = float(360.0 * cycle); break;
  }
  return p;
}

void TimedHazard::dumpFields(eng::JsonWriter& j) const {
  j.field("amplitude", double(timing.amplitude));
  j.field("period", double(timing.period));
  j.field("phase", double(timing.phase));
  j.field("seconds", seconds());
}

// Posed at its first cycle point before anything moves, so it does not leap there on the first step.
void TimedHazard::start() {
  if (!haveBase_) poseAt(0, false);
}

void TimedHazard::fixedUpdate() {
  const eng::Time& time = engine().time();
  stepSeconds_ = time.fixedDeltaTime();
  // During a step the clock reads the step's start.
  if (!clockStarted_) {
    clockStarted_ = true;
    clockStart_ = time.time();
  }
  steps_ = std::llround((time.time() - clockStart_) / double(stepSeconds_)) + 1;
  // The pose this step ends at: the body is carried there by the step, so contacts see its speed.
  poseAt(seconds(), true);
}

void TimedHazard::catchUp() {
  const eng::Time& time = engine().time();
  if (!clockStarted_ || !time.inFixedStep()) return;  // its next step poses it anyway
  stepSeconds_ = time.fixedDeltaTime();
  // The start of this step is where the last one ended.
  steps_ = std::max(0LL, std::llround((time.time() - clockStart_) / double(stepSeconds_)));
  poseAt(seconds(), false);
}

void TimedHazard::poseAt(double t, bool moveBody) {
  eng::Transform& tr = transform();
  if (!haveBase_) {
    haveBase_ = true;
    basePosition_ = tr.position();
    baseRotation_ = tr.rotation();
  }
  const HazardPose p = hazardPoseAt(timing, t);
  const eng::Vec3 position = basePosition_ + baseRotation_ * p.offset;
  const eng::Quat rotation = baseRotation_ * eng::Quat(glm::radians(p.degrees));
  // A body out of the world (asleep while the car is far) leaves the transform to us.
  if (auto* body = object().get<eng::Rigidbody>(); moveBody && body && body->isKinematic() && body->bulletBody()) {
    body->movePosition(position);
    body->moveRotation(rotation);
  } else {
    tr.setPosition(position);
    tr.setRotation(rotation);
  }
}
