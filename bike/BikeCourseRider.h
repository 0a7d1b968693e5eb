// The courses' autopilot for the motorbike: follows the active level's centre line like the cars' one
// (pure pursuit on a point ahead, the lowest speed any stretch within braking distance asks for), read
// from the bike and handed to it through BikePilot and the control hub.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "level/CourseLineFollower.h"

class BikeController;
class BikePilot;

class BikeCourseRider : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "BikeCourseRider"; }
  void dumpFields(eng::JsonWriter& j) const override;

  /// Waits while the object of this name is active (the showroom's panel).
  std::string holdWhileActive;
  /// Found when left empty: the active bike and its pilot on "gameScenario".
  BikeController* bike = nullptr;
  BikePilot* pilot = nullptr;

  /// Starts riding (scripts: `invoke BikeCourseRider Engage`).
  void Engage() { setEnabled(true); }

  float progress() const { return line_.progress(); }
  float offLine() const { return line_.offLine(); }
  float targetKmh() const { return targetKmh_; }

 protected:
  /// Decides once a physics step, so the bike gets the same commands at any frame rate.
  void fixedUpdate() override;
  void onDisable() override;
  void bind(eng::Bindings& b) override;

 private:
  bool findTargets();
  /// The fastest speed, m/s, at which the bike can follow a bend of this curvature.
  float bendSpeed(float curvature) const;

  CourseLineFollower line_;
  eng::Object* hold_ = nullptr;
  bool holdLooked_ = false;
  float targetKmh_ = 0;
};
