// Progress on the player's own courses, under keys of their own so the shipped modes' "mode",
// "level_number" and unlock counters never move: the best time and whether the course was proven, per
// course file (its stem, see PlayerCourseEntry::key).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {
class PreferencesStore;
}

namespace CustomProgress {

/// "custom_best.<key>": the best finish time in seconds.
std::string bestKey(std::string_view courseKey);
/// "custom_proven.<key>": 1 once both drivers of CHECK finished the course as it is now.
std::string provenKey(std::string_view courseKey);
/// "custom_finishes.<key>": how many times the player has finished it.
std::string finishesKey(std::string_view courseKey);

std::optional<float> bestTime(const eng::PreferencesStore& store, std::string_view courseKey);
int finishes(const eng::PreferencesStore& store, std::string_view courseKey);
/// Records a finish; true when it is the best time so far.
bool reportFinish(eng::PreferencesStore& store, std::string_view courseKey, float seconds);
bool proven(const eng::PreferencesStore& store, std::string_view courseKey);
void setProven(eng::PreferencesStore& store, std::string_view courseKey, bool proven);

}  // namespace CustomProgress
