// The track modes stored under "mode": their level counts and unlock counters.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace eng {
class PreferencesStore;
}

enum class GameplayMode : int { Ramps = 0, Impossible = 1, Death = 2 };

struct GameplayModeInfo {
  GameplayMode mode = GameplayMode::Ramps;
  std::string_view title;
  int levelCount = 0;
  std::string_view unlockCounterKey;
};

/// One row per mode, in stored-value order.
const std::array<GameplayModeInfo, 3>& gameplayModes();

/// The mode a stored "mode" value names; nothing for values outside 0 to 2.
std::optional<GameplayMode> gameplayModeFromStored(int stored);
const GameplayModeInfo& gameplayModeInfo(GameplayMode mode);
inline int storedValue(GameplayMode mode) { return static_cast<int>(mode); }

/// The stored "mode", when it names a mode.
std::optional<GameplayMode> storedGameplayMode(const eng::PreferencesStore& store);
/// Whether level n of the mode exists (the gameplay scene can activate it).
bool levelExists(GameplayMode mode, int level);
