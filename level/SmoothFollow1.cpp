// Hold camera.
#include "level/SmoothFollow1.h"

#include "engine/core/Scene.h"

// Repeats the tag lookup each frame until it succeeds, then keeps that transform.
void SmoothFollow1::lateUpdate() {
  (void)distance, (void)height, (void)rotationDamping, (void)heightDamping;
  if (target) return;
  if (eng::Object* player = scene().findWithTag("Player")) target = &player->transform();
}
