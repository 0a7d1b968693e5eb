#include "level/TimedHazard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Object.h"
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
  stepSeconds_ = engine().time().fixedDeltaTime();
  ++steps_;
  // The pose this step ends at: the body is carried there by the step, so contacts see its speed.
  poseAt(seconds(), true);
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
  if (auto* body = object().get<eng::Rigidbody>(); moveBody && body && body->isKinematic()) {
    body->movePosition(position);
    body->moveRotation(rotation);
  } else {
    tr.setPosition(position);
    tr.setRotation(rotation);
  }
}
