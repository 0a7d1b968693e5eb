// A driver for the car: follows the active level's centre line (in the lane each piece gives) at the
// speed each stretch asks for, closed loop on where the car really is, so it needs no exact steering
// response from the car. Drives whichever car is active; the demo mode and the course tool use it.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "level/CourseLineFollower.h"

namespace cars {
class CarController;
}
class CourseAutopilot : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "CourseAutopilot"; }
  void dumpFields(eng::JsonWriter& j) const override;

  /// Every gameplay scene gets an autopilot while this is set (the --autopilot demo).
  static bool demo;
  /// The autopilot waits while the object of this name is active (the showroom's panel).
  std::string holdWhileActive;

  /// Found at the first frame when left empty: the active car.
  cars::CarController* car = nullptr;

  /// Metres driven along the centre line so far (never runs backwards).
  float progress() const { return line_.progress(); }
  /// How far the car is from the line, metres (sideways and up).
  float offLine() const { return line_.offLine(); }
  float targetKmh() const { return targetKmh_; }
  const CoursePath* path() const { return line_.path(); }

 protected:
  /// Decides once a physics step, so the car gets the same commands at any frame rate.
  void fixedUpdate() override;

 private:
  CourseLineFollower line_;
  float targetKmh_ = 0;
};
