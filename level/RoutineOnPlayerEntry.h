// Starts a named routine of another behaviour when the player's vehicle first enters this trigger (the
// finish zone starts its score screen this way).
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

class RoutineOnPlayerEntry : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "RoutineOnPlayerEntry"; }

  eng::Behaviour* target = nullptr;
  std::string routine;

 protected:
  void onTriggerEnter(eng::Collider& other) override;

 private:
  // A second entry would run the score count again and pay its last amount once more per phase.
  bool started_ = false;
};
