// A driver for the car: follows the active level's centre line (in the lane each piece gives) at the
// speed each stretch asks for, closed loop on where the car really is, so it needs no exact steering
// response from the car. Drives whichever car is active; the demo mode and the course tool use it.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "level/CoursePath.h"

namespace cars {
class CarController;
}
class CourseTrack;

class CourseAutopilot : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "CourseAutopilot"; }
  void dumpFields(eng::JsonWriter& j) const override;

  /// Every gameplay scene gets an autopilot while this is set (the --autopilot demo).
  static bool demo;
  /// The autopilot waits while the object of this name is active (the showroom's panel).
  std::string holdWhileActive;

  /// Found at the first frame when left empty: the active car and the active level's course.
  cars::CarController* car = nullptr;
  CourseTrack* track = nullptr;

  /// Metres driven along the centre line so far (never runs backwards).
  float progress() const { return progress_; }
  /// How far the car is from the line, metres (sideways and up).
  float offLine() const { return offLine_; }
  float targetKmh() const { return targetKmh_; }
  const CoursePath* path() const;

 protected:
  void update() override;

 private:
  bool findTargets();
  float speedTarget(float along) const;

  eng::Object* hold_ = nullptr;
  bool holdLooked_ = false;
  std::size_t hint_ = 0;
  float progress_ = 0;
  float offLine_ = 0;
  float targetKmh_ = 0;
};
