// Off-course watch.
#include "level/OffCourseWatch.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "level/GCFailScript.h"

namespace {
float distanceToSegment(const eng::Vec3& p, const eng::Vec3& a, const eng::Vec3& b) {
  const eng::Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // The clamp makes a point beyond either end measure to that end, not to the endless line. When a
  // and b coincide, t stays 0 and the distance is to a, which avoids dividing by zero.
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}
}  // namespace

void OffCourseWatch::start() {
  // The bike keeps its body on a child ("rigid_bike"); a car on its root.
  body_ = object().getInChildren<eng::Rigidbody>(true);
  // Read once, so this end of the course line stays fixed while update() reads the Endpoint's
  // position afresh.
  start_ = body_ ? body_->object().transform().position() : transform().position();
}

bool OffCourseWatch::quiet() const {
  return std::any_of(quietWhile.begin(), quietWhile.end(), [](const eng::Object* o) { return o && o->activeInHierarchy(); });
}

void OffCourseWatch::update() {
  // Returning here leaves stuck_ untouched, so lying time counted before a pause carries on after
  // it.
  if (fired_ || !failZone || quiet()) return;
  const eng::Transform& t = body_ ? body_->object().transform() : transform();
  const eng::Vec3 at = t.position();
  if (boundery && at.y < boundery->transform().position().y) return fail("below the level's bound");
  if (Endpoint && distanceToSegment(at, start_, Endpoint->transform().position()) > farDistance)
    return fail("far from the course");

  const float speed = body_ ? glm::length(body_->velocity()) : 0.0f;
  // Both conditions must hold in the same frame, and one frame without them restarts the count. At
  // 0.3 the tilt must exceed about 72.5 degrees. Without a body the speed is 0, so tilt alone
  // decides.
  if (t.up().y < lyingUpY && speed < stuckSpeed) stuck_ += engine().time().deltaTime();
  else stuck_ = 0;
  if (stuck_ >= stuckSeconds) fail("lying over", FailCause::Wrecked);
}

void OffCourseWatch::fail(const char* why, FailCause cause) {
  // Latched before the kill zone is told; update() then returns early, so a run is failed from
  // here once.
  fired_ = true;
  eng::logInfo(std::string("off course: ") + why);
  failZone->killZoneHit(cause);
}

void OffCourseWatch::dumpFields(eng::JsonWriter& j) const { j.field("stuck", double(stuck_)).field("fired", fired_); }
