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

namespace {
// What the plan counts on the brakes for, m/s^2: the bike with ESP stops harder, this leaves room.
constexpr float kBraking = 4.0f;
// Sideways grip the plan counts on in a bend, m/s^2: the speeds the courses ask for are the cars' ones,
// and a bike leaning on two tyres takes a bend slower.
constexpr float kCornering = 6.5f;
// How much of the bar angle's turn the bike makes good in a bend; above kShareFromKmh, where the bar is
// held to its last degree, the tyres slip more and the share falls by kShareFall a km/h (to 40 % of it).
constexpr float kTurnShare = 0.5f;
constexpr float kShareFromKmh = 100;
constexpr float kShareFall = 0.015f;
constexpr float kRadToDeg = 57.2957795f;
}  // namespace

float BikeCourseRider::bendSpeed(float curvature) const {
  // The bar's limit falls with speed; in a bend the tyres slip, so the bike turns about half as tight as
  // the bar angle alone would. Find the fastest speed that still turns tight enough and holds on.
  const float wheelBase = bike->coll_frontWheel->transform().localPosition().z - bike->coll_rearWheel->transform().localPosition().z;
  for (float kmh = 150; kmh > 20; kmh -= 5) {
    const float v = kmh / 3.6f;
    const float share = std::clamp(kTurnShare - (kmh - kShareFromKmh) * kShareFall, kTurnShare * 0.4f, kTurnShare);
    const float reach = std::tan(bike->wheelbarRestrictCurve.evaluate(kmh) / kRadToDeg) * share / wheelBase;
    if (reach >= curvature && v * v * curvature <= kCornering) return v;
  }
  return 20 / 3.6f;
}

bool BikeCourseRider::findTargets() {
  if (!bike || !bike->object().activeInHierarchy()) {
    eng::Object* o = scene().find("rigid_bike");
    bike = o ? o->get<BikeController>() : nullptr;
  }
  if (!pilot) {
    eng::Object* o = scene().find("gameScenario");
    pilot = o ? o->get<BikePilot>() : nullptr;
  }
  return line_.findTrack(scene()) && bike && pilot && bike->coll_frontWheel && bike->coll_rearWheel;
}

void BikeCourseRider::fixedUpdate() {
  if (!holdLooked_ && !holdWhileActive.empty()) hold_ = scene().findAny(holdWhileActive);
  holdLooked_ = true;
  if (hold_ && hold_->activeInHierarchy()) return;
  if (!findTargets()) return;
  const float kmh = bike->bikeSpeed;
  const CourseLineFollower::Aim aim = line_.aim(bike->transform(), kmh / 3.6f);
  const float wheelBase = bike->coll_frontWheel->transform().localPosition().z - bike->coll_rearWheel->transform().localPosition().z;
  const float barAngle = std::atan(aim.curvature * wheelBase) * kRadToDeg;
  const float limit = std::max(1.0f, bike->wheelbarRestrictCurve.evaluate(kmh));

  // Bends only: the turn across the road's surface. A kicker, a landing or a loop curves the line
  // about the road's own right, which asks nothing of the tyres' sideways grip (measured against the
  // world's level, a loop's climb reads as a full turn back). Where the line curves up more than it
  // turns across (a loop with its sideways shift) the climb presses the tyres on far harder than
  // gravity does, so that drift needs no slowing either: slowing there would stall the bike in the loop.
  const auto bends = [this](const PathSample& s, const PathSample& n, float v) {
    const float step = std::max(0.1f, n.distance - s.distance);
    const eng::Vec3 turn = (n.forward - s.forward) / step;
    const float across = std::abs(glm::dot(turn, s.right())), climb = std::abs(glm::dot(turn, s.up));
    if (across <= 1e-4f || climb > across) return v;
    return std::min(v, bendSpeed(across));
  };
  targetKmh_ = line_.speedTargetKmh(aim.along, kmh / 3.6f, kBraking, bends);
  cars::CarInput in = CourseLineFollower::pedals(kmh, targetKmh_, {.holdBelowKmh = 1, .handbrakeAllTheWay = true});
  in.steer = std::clamp(barAngle / limit, -1.0f, 1.0f);
  if (!bike->coll_frontWheel->isGrounded() && !bike->coll_rearWheel->isGrounded()) in.steer = 0;
  pilot->overrideInput(in);
}

void BikeCourseRider::onDisable() {
  if (pilot) pilot->clearInputOverride();
}

void BikeCourseRider::bind(eng::Bindings& b) { b.op("Engage", &BikeCourseRider::Engage); }

void BikeCourseRider::dumpFields(eng::JsonWriter& j) const {
  j.field("progress", double(progress())).field("offLine", double(offLine())).field("targetKmh", double(targetKmh_));
}
