// Keeps a course's hazards in the world only while the vehicle or the camera is near. Past the reach of
// a collision a hazard keeps moving and showing but leaves the physics world; beyond the view and a
// margin it sleeps whole (out of the draw lists and the step as well). Waking, it comes back in phase,
// its pose following from the game clock. A turning prop keeps turning every frame; only its collider
// leaves the world while far.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {
class Collider;
class Object;
class Rigidbody;
}  // namespace eng
class TimedHazard;

class TimedHazardWindow : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "TimedHazardWindow"; }
  void dumpFields(eng::JsonWriter& j) const override;

  /// The window of a level object, made on first use. The objects given to it must be the level's own
  /// (they go with it).
  static TimedHazardWindow& of(eng::Object& level);

  /// A hazard that leaves the physics world while far and sleeps whole when out of sight.
  void addObstacle(eng::Object& obstacle);
  /// A collider on a turning prop: the prop keeps turning while far, the collider leaves the world.
  void addTurningCollider(eng::Collider& collider);

  /// Metres from the vehicle (or the camera) within which a hazard can be met.
  float collisionReach = 500;
  /// Metres past the view's far plane before a hazard stops being drawn.
  float margin = 300;
  /// How far is seen where no camera says: the far plane of the game's cameras.
  float defaultView = 3000;

  enum class State { Near, Unmet, Asleep };
  std::size_t count(State s) const;

 protected:
  void fixedUpdate() override;

 private:
  struct Entry {
    eng::Object* object = nullptr;
    eng::Collider* turning = nullptr;  // a turning prop's collider: never more than Unmet
    TimedHazard* hazard = nullptr;
    eng::Vec3 at{0.0f};
    State state = State::Near;
    bool gathered = false;
    eng::Rigidbody* body = nullptr;
    std::vector<eng::Collider*> colliders;
  };
  void add(Entry e);
  void gatherFocus();
  float nearestFocus(const eng::Vec3& p) const;
  void moveTo(Entry& e, State to);
  static void setCollision(Entry& e, bool on);

  std::vector<Entry> entries_;
  std::vector<eng::Vec3> focus_;  // where the vehicles and the camera were at the start of this round
  float viewReach_ = 0;
  std::size_t next_ = 0;
  int roundStep_ = 0;
};
