// Whether a collider belongs to the player's vehicle. The vehicle's root (or the bike's "rigid_bike")
// carries the "Player" tag while its colliders often sit on untagged children, so the body they move
// with is asked as well.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

inline bool colliderIsPlayer(const eng::Collider& collider) {
  if (collider.object().compareTag("Player")) return true;
  const eng::Rigidbody* body = collider.attachedRigidbody();
  return body && body->object().compareTag("Player");
}
