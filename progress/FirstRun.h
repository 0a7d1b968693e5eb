// The first-run set-up of the store: starting cash and sound on, done once for ever.
#pragma once

namespace eng {
class PreferencesStore;
}

inline constexpr int kStartingCash = 500;

/// Gives a fresh install its starting cash and sound; does nothing once "First" is set.
void runFirstRunInitialisation(eng::PreferencesStore& store);
