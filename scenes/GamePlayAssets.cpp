// The gameplay scene's generated assets, queued in one place.
#include "scenes/GamePlayAssets.h"

#include "scenes/BikeDials.h"
#include "scenes/CourseBuilder.h"
#include "scenes/GameSounds.h"

void prepareGamePlayAssets(eng::Engine& engine) {
  // The costliest first.
  prepareGameSounds(engine);
  prepareBikeDialFaces(engine);
  prepareCourses(engine);
}
