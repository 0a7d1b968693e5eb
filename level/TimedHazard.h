// A hazard the car can hit, posed from the game clock rather than stepped per frame: its pose at a
// physics step is a function of the physics clock since it first moved, so a run meets it the same way
// at 30, 60 or 144 frames a second, and one that slept while the car was far comes back in phase.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

enum class HazardMove {
  Slide,  // to and fro across the road (local x), amplitude metres either side
  Swing,  // a pendulum about the road's direction (local z), amplitude degrees either side
  Spin,   // turns about its upright (local y), one turn a period
  Lift,   // rises amplitude metres and sinks again, smoothly
  Crush,  // waits amplitude metres up, slams down, rests on the road, then winds back up
  Roll,   // turns about the road's direction (local z), one turn a period: a ring over a jump
};

/// Offset from the hazard's resting pose: a local translation and a rotation (degrees, about the local
/// x, y and z axes).
struct HazardPose {
  eng::Vec3 offset{0.0f};
  eng::Vec3 degrees{0.0f};
};

struct HazardTiming {
  HazardMove move = HazardMove::Slide;
  float amplitude = 0;
  /// Seconds of game time for one cycle.
  float period = 4;
  /// Fraction of a cycle the hazard is ahead at its first step (0 to 1).
  float phase = 0;
};

/// Where the hazard is t game seconds after it started.
HazardPose hazardPoseAt(const HazardTiming& timing, double t);

class TimedHazard : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "TimedHazard"; }
  void dumpFields(eng::JsonWriter& j) const override;

  HazardTiming timing;

  /// Game seconds the hazard has moved so far (a whole number of physics steps).
  double seconds() const { return double(steps_) * double(stepSeconds_); }
  /// The pose its motion is an offset from (replays pose it again from this and its clock).
  eng::Vec3 restPosition() const { return basePosition_; }
  eng::Quat restRotation() const { return baseRotation_; }
  /// It has taken its first step, so its clock runs whether or not it is stepped.
  bool started() const { return clockStarted_; }
  /// During a physics step: places the object where the clock says the last step left it, without
  /// moving a body; for one about to wake after sleeping through steps.
  void catchUp();

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  bool haveBase_ = false;
  eng::Vec3 basePosition_{0.0f};
  eng::Quat baseRotation_{1, 0, 0, 0};
  void poseAt(double t, bool moveBody);

  // The physics clock at the start of the first step; the steps since then follow from it.
  bool clockStarted_ = false;
  double clockStart_ = 0;
  long long steps_ = 0;
  float stepSeconds_ = 0.02f;
};
