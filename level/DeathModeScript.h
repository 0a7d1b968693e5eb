// On a Death-mode obstacle: each hit by the player's vehicle drains a quarter of the health bar; the hit
// that empties it opens the fail panel at once.
#pragma once

#include "engine/core/Behaviour.h"

class DeathModeScript : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "DeathModeScript"; }

  static constexpr float kHitDrain = 0.25f;

 protected:
  void onCollisionEnter(const eng::Collision& collision) override;

 private:
  bool once = false;
};
