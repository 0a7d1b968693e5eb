// Holds a failed vehicle that has fallen off the course: once the fail panel is up and the vehicle is
// below the level's bound, its body stops where it is, out of sight, instead of falling on for ever
// (the world's numbers would otherwise grow without bound while the panel waits).
#pragma once

#include "engine/core/Behaviour.h"

namespace eng {
class Rigidbody;
}

class FallCatcher : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "FallCatcher"; }
  void dumpFields(eng::JsonWriter& j) const override;

  eng::Object* FailPanel = nullptr;
  /// The level's fall-out bound; without one, nothing is caught.
  eng::Object* boundery = nullptr;

  bool caught() const { return caught_; }

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  eng::Rigidbody* body_ = nullptr;
  bool caught_ = false;
};
