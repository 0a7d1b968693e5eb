// The mode and level are in the store by the time the loading screen shows.
#include "scenes/PrepareChosenCourse.h"

#include "engine/core/Engine.h"
#include "progress/GameplayMode.h"
#include "progress/ProgressKeys.h"
#include "scenes/CourseBuilder.h"

void PrepareChosenCourse::onEnable() {
  const eng::PreferencesStore& store = engine().store();
  if (const auto mode = storedGameplayMode(store)) prepareCourseTrees(engine(), *mode, store.getInt(ProgressKeys::LevelNumber));
}
