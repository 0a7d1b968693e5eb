// Next-level gate. The finish raises "level_number" after the panel is already up, so the check runs
// every frame the panel is shown rather than once when it opens.
#include "gameplay/NextLevelGate.h"

#include "engine/core/Engine.h"
#include "gameplay/MAPlayUI.h"
#include "progress/GameplayMode.h"
#include "progress/ProgressKeys.h"

void NextLevelGate::onEnable() { refresh(); }
void NextLevelGate::update() { refresh(); }

void NextLevelGate::refresh() {
  const eng::PreferencesStore& store = engine().store();
  const auto mode = storedGameplayMode(store);
  // A player's course has no next level.
  const bool custom = MAPlayUI::playingCustomCourse();
  const bool hasNext = !custom && mode && levelExists(*mode, store.getInt(ProgressKeys::LevelNumber));
  if (nextButton && nextButton->activeSelf() != hasNext) nextButton->setActive(hasNext);
  // A player's course ends no mode.
  const bool allDone = !hasNext && !custom;
  if (allDoneNote && allDoneNote->activeSelf() != allDone) allDoneNote->setActive(allDone);
}
