// First-run set-up.
#include "progress/FirstRun.h"

#include "engine/core/PreferencesStore.h"
#include "progress/ProgressKeys.h"

// Writes the starting values, then the First marker last, so the marker is never set ahead of
// them.
void runFirstRunInitialisation(eng::PreferencesStore& store) {
  if (store.getInt(ProgressKeys::First) != 0) return;
  store.setInt(ProgressKeys::Cashin, kStartingCash);
  store.setFloat(ProgressKeys::Sound, 1.0f);
  store.setInt(ProgressKeys::First, 1);
}
