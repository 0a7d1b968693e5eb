// What the cars' autopilot and the bike's rider share: where the vehicle is on the active course's
// line, the pure-pursuit curvature towards a point ahead, the speed the stretches within braking
// distance allow, and the pedals for that speed. Each driver turns the curvature into its own
// steering (wheel angle over the car's lock, bar angle over the bike's).
#pragma once

#include <functional>
#include <string>

#include "level/CoursePath.h"
#include "packages/cars/CarInput.h"

namespace cars {
class CarController;
}
namespace eng {
class Object;
class Scene;
class Transform;
}  // namespace eng
class CourseTrack;

class CourseLineFollower {
 public:
  /// Keeps the active, unbroken course of the scene, finding it again when the one held is no longer
  /// active (a new level starts the progress over). False while there is none.
  bool findTrack(eng::Scene& scene);
  /// What a car's driver does before each decision: waits while the object named `holdWhileActive` is
  /// active (the showroom's panel), keeps the active car (found when `car` is empty or inactive) and the
  /// active course. False while there is nothing to drive yet.
  bool takeWheel(eng::Scene& scene, const std::string& holdWhileActive, cars::CarController*& car);
  const CoursePath* path() const;
  CourseTrack* track() const { return track_; }

  struct Aim {
    /// Metres along the line where the vehicle is now.
    float along = 0;
    /// Curvature (1/m, positive to the right) of the arc from the vehicle to the point it aims at.
    float curvature = 0;
  };
  /// Tracks the body along the line and aims at a point further ahead the faster it goes.
  Aim aim(const eng::Transform& body, float speed);
  /// The same for a pose seen at some other moment (a driver who reacts late).
  Aim aim(const eng::Vec3& position, const eng::Quat& rotation, float speed);
  /// How far ahead the vehicle aims at this speed, m.
  static float lookAhead(float speed);
  /// Curvature (1/m, positive to the right) of the arc from a vehicle's pose to a point.
  static float curvatureTowards(const eng::Vec3& position, const eng::Quat& rotation, const eng::Vec3& target);

  /// Lowers a stretch's speed (m/s) for a vehicle's own limits, given the stretch and the next one.
  using StretchLimit = std::function<float(const PathSample& here, const PathSample& next, float speed)>;
  /// The fastest speed now, km/h, from which every stretch within braking distance can still be met
  /// braking at `braking` m/s²; below 1 past the end of the line.
  float speedTargetKmh(float along, float speed, float braking, const StretchLimit& limit = {}) const;

  struct Stopping {
    /// Below this speed a stop is held by the handbrake alone (the brake at a standstill selects reverse).
    float holdBelowKmh = 3;
    /// The handbrake helps all the way down.
    bool handbrakeAllTheWay = false;
  };
  /// Throttle, brake and handbrake that bring kmh to target (steering left at 0).
  static cars::CarInput pedals(float kmh, float targetKmh, Stopping stopping);

  /// Metres along the line so far (never runs backwards) and the distance from the line now.
  float progress() const { return progress_; }
  float offLine() const { return offLine_; }

 private:
  CourseTrack* track_ = nullptr;
  eng::Object* hold_ = nullptr;
  bool holdLooked_ = false;
  std::size_t hint_ = 0;
  float progress_ = 0;
  float offLine_ = 0;
};
