// The courses' autopilot for the motorbike: follows the active level's centre line like the cars' one
// (pure pursuit on a point ahead, the lowest speed any stretch within braking distance asks for), read
// from the bike and handed to it through BikePilot and the control hub.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

class BikeController;
class BikePilot;
class CourseTrack;
struct CoursePath;

class BikeCourseRider : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "BikeCourseRider"; }
  void dumpFields(eng::JsonWriter& j) const override;

  /// Waits while the object of this name is active (the showroom's panel).
  std::string holdWhileActive;
  /// Found when left empty: the active bike, its pilot on "gameScenario", the active level's course.
  BikeController* bike = nullptr;
  BikePilot* pilot = nullptr;
  CourseTrack* track = nullptr;

  /// Starts riding (scripts: `invoke BikeCourseRider Engage`).
  void Engage() { setEnabled(true); }

  float progress() const { return progress_; }
  float offLine() const { return offLine_; }
  float targetKmh() const { return targetKmh_; }

 protected:
  void update() override;
  void onDisable() override;
  void bind(eng::Bindings& b) override;

 private:
  bool findTargets();
  const CoursePath* path() const;
  float speedTarget(float along) const;
  /// The fastest speed, m/s, at which the bike can follow a bend of this curvature.
  float bendSpeed(float curvature) const;

  eng::Object* hold_ = nullptr;
  bool holdLooked_ = false;
  std::size_t hint_ = 0;
  float progress_ = 0;
  float offLine_ = 0;
  float targetKmh_ = 0;
};
