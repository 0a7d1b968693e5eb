// Stunt viewpoint of the active level. It starts after the gameplay controller, which activates the level.
#include "level/ActiveLevelStuntPoint.h"

#include "engine/core/Object.h"
#include "level/player_Car.h"

void ActiveLevelStuntPoint::start() {
  eng::Object* point = nullptr;
  for (eng::Object* level : levels)
    if (level && level->activeSelf()) {
      point = level->findChild(kPointName);
      break;
    }
  for (player_Car* car : cars)
    if (car) car->stunt_point_One = point;
}
