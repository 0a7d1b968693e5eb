// Ends a run that can no longer end by itself: a vehicle lying on its side or roof for a few seconds, one
// that has dropped below the level's bound, or one far away from its course fails the run through a kill
// zone, exactly as if it had driven into one.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "gameplay/FailReason.h"

namespace eng {
class Rigidbody;
}
class GCFailScript;

class OffCourseWatch : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "OffCourseWatch"; }
  void dumpFields(eng::JsonWriter& j) const override;

  /// The kill zone whose failure sequence runs.
  GCFailScript* failZone = nullptr;
  /// The level's fall-out bound: below its height the vehicle is lost.
  eng::Object* boundery = nullptr;
  /// The level's end; with the run's start it gives the line the course keeps near.
  eng::Object* Endpoint = nullptr;
  /// While any of these is active the watch keeps quiet: the run has ended (failure text, fail panel,
  /// finish camera) or is paused.
  std::vector<eng::Object*> quietWhile;

  /// Tilted further than this from upright (the up axis's height below it) counts as lying over.
  float lyingUpY = 0.3f;
  /// Moving slower than this (m/s) while lying over counts as stuck.
  float stuckSpeed = 2;
  /// Game seconds stuck before the run fails.
  float stuckSeconds = 3;
  /// Farther than this from the line between the run's start and the end point is off the course.
  float farDistance = 1500;

  bool fired() const { return fired_; }

 protected:
  void start() override;
  void update() override;

 private:
  bool quiet() const;
  void fail(const char* why, FailCause cause = FailCause::FellOff);

  eng::Rigidbody* body_ = nullptr;
  eng::Vec3 start_{0.0f};
  float stuck_ = 0;
  bool fired_ = false;
};
