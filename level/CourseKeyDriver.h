// A driver that plays the way a person does: it sees the car a reaction time late, and drives only by
// pressing and letting go of the keyboard's arrow keys and space, each press held a moment, with a
// limited number of key changes a second. What it proves about a course holds for a player at a
// keyboard, not only for a robot with perfect steering. Its clock is the real one: a person does not
// slow down with the game's slow motion.
#pragma once

#include <deque>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"
#include "level/CourseLineFollower.h"

namespace cars {
class CarController;
}

class CourseKeyDriver : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "CourseKeyDriver"; }
  void dumpFields(eng::JsonWriter& j) const override;

  /// Every gameplay scene gets this driver while set (--autopilot=keys).
  static bool demo;
  /// Waits while the object of this name is active (the showroom's panel).
  std::string holdWhileActive;
  /// Found at the first frame when left empty: the active car.
  cars::CarController* car = nullptr;

  /// Seconds between what happens and what the driver sees of it.
  float reactionSeconds = 0.2f;
  /// A key once pressed stays down at least this long, and once let go stays up as long.
  float shortestPressSeconds = 0.08f;
  /// Key changes (a press or a release of any key) in any one second, at most.
  int changesPerSecond = 6;

  float progress() const { return line_.progress(); }
  float offLine() const { return offLine_; }
  /// Key changes made so far (every one a press or a release).
  long keyChanges() const { return changes_; }

 protected:
  void update() override;
  void onDisable() override;

 private:
  struct Seen {
    double at;
    /// Game time then: slow motion moves the car less in the same real time.
    double gameAt;
    eng::Vec3 position;
    eng::Vec3 velocity;
    eng::Quat rotation;
    eng::Vec3 spin;
    float kmh;
    bool airborne;
  };
  enum Pedal { Throttle, Brake, SteerLeft, SteerRight, Handbrake, KeyCount };
  struct KeyState {
    eng::Key key;
    bool down = false;
    double since = -1e9;
  };

  const Seen& seenNow(double now);
  /// Presses or lets go of one key if the driver's hands allow it now; true when it changed. `spare`
  /// changes of the second's allowance are left for other keys (the arrows need them more).
  bool want(Pedal which, bool down, double now, int spare = 0);
  void releaseAll();

  CourseLineFollower line_;
  std::deque<Seen> seen_;
  /// The view before the one it sees now: how fast the speed changes.
  Seen earlier_{};
  std::deque<double> recentChanges_;
  KeyState keys_[KeyCount] = {{eng::Key::Up}, {eng::Key::Down}, {eng::Key::Left}, {eng::Key::Right}, {eng::Key::Space}};
  long changes_ = 0;
  float offLine_ = 0;
  float targetKmh_ = 0;
  /// How far the driver feels the wheel turned (-1 left .. 1 right) by how long the arrows were held.
  float feltSteer_ = 0;
  double lastFrame_ = -1;
};
