// Mode table and the look-ups over it.
#include "progress/GameplayMode.h"

#include "engine/core/PreferencesStore.h"
#include "progress/ProgressKeys.h"

// Keeps the modes in one fixed table that the other look-ups index by stored value. Row order must
// therefore match the enum's numbers, and a stored number has to pass the range check before it
// becomes a mode.
const std::array<GameplayModeInfo, 3>& gameplayModes() {
  static const std::array<GameplayModeInfo, 3> modes{{
      {GameplayMode::Ramps, "RAMPS", 18, ProgressKeys::Compare},
      {GameplayMode::Impossible, "IMPOSSIBLE", 13, ProgressKeys::Compare2},
      {GameplayMode::Death, "DEATH", 4, ProgressKeys::Compare3},
  }};
  return modes;
}

std::optional<GameplayMode> gameplayModeFromStored(int stored) {
  if (stored < 0 || stored >= int(gameplayModes().size())) return std::nullopt;
  return static_cast<GameplayMode>(stored);
}

// Does no range check, so the mode must be one of the enum's values.
const GameplayModeInfo& gameplayModeInfo(GameplayMode mode) { return gameplayModes()[std::size_t(storedValue(mode))]; }

std::optional<GameplayMode> storedGameplayMode(const eng::PreferencesStore& store) {
  return gameplayModeFromStored(store.getInt(ProgressKeys::Mode));
}

// Levels count from 0: Ramps has 0 to 17.
bool levelExists(GameplayMode mode, int level) { return level >= 0 && level < gameplayModeInfo(mode).levelCount; }
