// Bike course rider. The same plan as the cars' autopilot; the bike's own steering limit for its speed
// and its wheelbase turn the pursuit curvature into a bar angle, and it brakes a little earlier.
#include "bike/BikeCourseRider.h"

#include <algorithm>
#include <cmath>

#include "bike/BikeController.h"
#include "bike/BikePilot.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Scene.h"
#include "engine/physics/WheelCollider.h"
#include "level/CourseTrack.h"

namespace {
// What the plan counts on the brakes for, m/s^2: the bike with ESP stops harder, this leaves room.
constexpr float kBraking = 4.0f;
// Sideways grip the plan counts on in a bend, m/s^2: the speeds the courses ask for are the cars' ones,
// and a bike leaning on two tyres takes a bend slower.
constexpr float kCornering = 6.5f;
// How much of the bar angle's turn the bike makes good in a bend.
constexpr float kTurnShare = 0.5f;
constexpr float kRadToDeg = 57.2957795f;
}  // namespace

float BikeCourseRider::bendSpeed(float curvature) const {
  // The bar's limit falls with speed; in a bend the tyres slip, so the bike turns about half as tight as
  // the bar angle alone would. Find the fastest speed that still turns tight enough and holds on.
  const float wheelBase = bike->coll_frontWheel->transform().localPosition().z - bike->coll_rearWheel->transform().localPosition().z;
  for (float kmh = 150; kmh > 20; kmh -= 5) {
    const float v = kmh / 3.6f;
    const float reach = std::tan(bike->wheelbarRestrictCurve.evaluate(kmh) / kRadToDeg) * kTurnShare / wheelBase;
    if (reach >= curvature && v * v * curvature <= kCornering) return v;
  }
  return 20 / 3.6f;
}

const CoursePath* BikeCourseRider::path() const { return track && track->path ? track->path.get() : nullptr; }

bool BikeCourseRider::findTargets() {
  if (!bike || !bike->object().activeInHierarchy()) {
    eng::Object* o = scene().find("rigid_bike");
    bike = o ? o->get<BikeController>() : nullptr;
  }
  if (!pilot) {
    eng::Object* o = scene().find("gameScenario");
    pilot = o ? o->get<BikePilot>() : nullptr;
  }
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
  return bike && pilot && path() && bike->coll_frontWheel && bike->coll_rearWheel;
}

float BikeCourseRider::speedTarget(float along) const {
  const CoursePath& p = *path();
  float best = 1e9f;
  const float current = bike->bikeSpeed / 3.6f;
  const float window = current * current / (2 * kBraking) + 30;
  for (std::size_t i = nearestSample(p, pointAt(p, along, false), hint_); i < p.samples.size(); ++i) {
    const PathSample& s = p.samples[i];
    const float ahead = std::max(0.0f, s.distance - along);
    if (ahead > window) break;
    float v = s.speedKmh / 3.6f;
    if (i + 1 < p.samples.size()) {
      const PathSample& n = p.samples[i + 1];
      const float step = std::max(0.1f, n.distance - s.distance);
      // Bends only: a kicker or a landing curves the line up and down, which asks nothing of the tyres' grip.
      const eng::Vec3 a = glm::normalize(eng::Vec3(s.forward.x, 0, s.forward.z) + eng::Vec3(0, 1e-6f, 0));
      const eng::Vec3 b = glm::normalize(eng::Vec3(n.forward.x, 0, n.forward.z) + eng::Vec3(0, 1e-6f, 0));
      const float turn = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
      const float curvature = turn / step;
      if (curvature > 1e-4f) v = std::min(v, bendSpeed(curvature));
    }
    best = std::min(best, std::sqrt(v * v + 2 * kBraking * ahead));
  }
  return best * 3.6f;
}

void BikeCourseRider::update() {
  if (!holdLooked_ && !holdWhileActive.empty()) hold_ = scene().findAny(holdWhileActive);
  holdLooked_ = true;
  if (hold_ && hold_->activeInHierarchy()) return;
  if (!findTargets()) return;
  const CoursePath& p = *path();
  const eng::Vec3 pos = bike->transform().position();
  hint_ = nearestSample(p, pos, hint_);
  const PathSample& here = p.samples[hint_];
  const float along = here.distance + glm::dot(pos - here.position, here.forward);
  progress_ = std::max(progress_, along);
  offLine_ = glm::length(pos - pointAt(p, along, false));

  const float kmh = bike->bikeSpeed;
  const float lookAhead = std::clamp(6.0f + 0.45f * kmh / 3.6f, 8.0f, 32.0f);
  const eng::Vec3 aim = pointAt(p, along + lookAhead, true);
  const eng::Vec3 local = bike->transform().inverseTransformDirection(aim - pos);
  const float flat = std::max(1.0f, std::sqrt(local.x * local.x + local.z * local.z));
  const float curvature = 2 * std::sin(std::atan2(local.x, local.z)) / flat;
  const float wheelBase = bike->coll_frontWheel->transform().localPosition().z - bike->coll_rearWheel->transform().localPosition().z;
  const float barAngle = std::atan(curvature * wheelBase) * kRadToDeg;
  const float limit = std::max(1.0f, bike->wheelbarRestrictCurve.evaluate(kmh));

  cars::CarInput in;
  in.steer = std::clamp(barAngle / limit, -1.0f, 1.0f);
  targetKmh_ = speedTarget(along);
  if (targetKmh_ < 1) {
    // Past the end point: stop and stay stopped.
    in.brake = kmh > 1 ? 1.0f : 0.0f;
    in.handbrake = true;
  } else if (kmh < targetKmh_ - 2) {
    in.throttle = std::clamp((targetKmh_ - kmh) * 0.1f + 0.4f, 0.0f, 1.0f);
  } else if (kmh > targetKmh_ + 3) {
    in.brake = std::clamp((kmh - targetKmh_) * 0.08f, 0.0f, 1.0f);
  } else {
    in.throttle = 0.35f;
  }
  if (!bike->coll_frontWheel->isGrounded() && !bike->coll_rearWheel->isGrounded()) in.steer = 0;
  pilot->overrideInput(in);
}

void BikeCourseRider::onDisable() {
  if (pilot) pilot->clearInputOverride();
}

void BikeCourseRider::bind(eng::Bindings& b) { b.op("Engage", &BikeCourseRider::Engage); }

void BikeCourseRider::dumpFields(eng::JsonWriter& j) const {
  j.field("progress", double(progress_)).field("offLine", double(offLine_)).field("targetKmh", double(targetKmh_));
}
