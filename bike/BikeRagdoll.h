// The rider's ragdoll: on the copy of "char_ragDoll", turns the eleven posed bones into jointed bodies
// that fly on with the bike's velocity.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {
class Rigidbody;
}

class BikeRagdoll : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "BikeRagdoll"; }
  std::unique_ptr<eng::Component> clone() const override;
  void dumpFields(eng::JsonWriter& j) const override;

  /// Whose velocity the limbs start with (the bike's body).
  eng::Rigidbody* inheritFrom = nullptr;
  /// Kilograms of the whole rider, shared among the bones.
  float mass = 70;

  /// One limb: its capsule along the bone's local y, the bone it hangs on, and how far it may swing and twist.
  struct Limb {
    const char* path;
    int parent;  // index in the bone list, -1 for the hips
    float share;  // of the rider's mass
    float radius, length;
    eng::Vec3 centre;  // of the capsule, in the bone's frame
    float swing, twist;
  };
  static const Limb kLimbs[11];

  bool built() const { return built_; }

 protected:
  void start() override;

 private:
  bool built_ = false;
};
