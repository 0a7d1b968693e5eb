// On a Death-mode obstacle: each hit by the player's vehicle drains a quarter of the health bar; the hit
// that empties it opens the fail panel at once.
#pragma once

#include <optional>

#include "engine/core/Behaviour.h"

class DeathModeScript : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "DeathModeScript"; }

  static constexpr float kHitDrain = 0.25f;
  /// A car that hits an obstacle bounces off and touches it again within a few tenths of a second: a
  /// new collision for the physics, the same crash for the player.
  static constexpr double kSameCrashSeconds = 1.0;

 protected:
  void onCollisionEnter(const eng::Collision& collision) override;

 private:
  bool once = false;
  std::optional<double> lastHit_;
};
