// Routine on the player's entry.
#include "level/RoutineOnPlayerEntry.h"

#include "level/PlayerCollider.h"

// Ignores colliders other than the player's, and latches only once startRoutine() reports success.
void RoutineOnPlayerEntry::onTriggerEnter(eng::Collider& other) {
  if (started_ || !target || !colliderIsPlayer(other)) return;
  started_ = target->startRoutine(routine);
}
