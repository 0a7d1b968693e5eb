// Every key the game keeps in the preferences store, named once so no literal is scattered through the code.
#pragma once

#include <string>
#include <string_view>

namespace ProgressKeys {

/// 0 until the first-run initialisation has run, then 1.
inline constexpr std::string_view First = "First";
/// The player's cash (integer).
inline constexpr std::string_view Cashin = "cashin";
/// Sound setting (float): 0.0 off, anything else on; the menu uses it as the listener volume.
inline constexpr std::string_view Sound = "sound";
/// The chosen track mode (integer, see GameplayMode).
inline constexpr std::string_view Mode = "mode";
/// The level to play within the mode, from 0 (integer).
inline constexpr std::string_view LevelNumber = "level_number";
/// Unlock counters: the highest playable level of Ramps, Impossible and Death.
inline constexpr std::string_view Compare = "compare";
inline constexpr std::string_view Compare2 = "compare2";
inline constexpr std::string_view Compare3 = "compare3";
/// The chosen vehicle's index (integer).
inline constexpr std::string_view MNum = "MNum";
/// Set once the player has picked a steering type.
inline constexpr std::string_view FirstController = "firstcontroller";

/// The ownership key of a vehicle: "car" and the index without leading zeros ("car7").
std::string carKey(int vehicle);

}  // namespace ProgressKeys
