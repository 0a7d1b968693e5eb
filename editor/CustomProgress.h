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

/// "custom_best.<key>": the best finish time in seconds (the gameplay scene's run summary keeps it).
std::string bestKey(std::string_view courseKey);
/// "custom_proven.<key>": the content hash of the course text both drivers of CHECK finished.
std::string provenKey(std::string_view courseKey);

/// The best time, when there is a sound one (a positive number).
std::optional<float> bestTime(const eng::PreferencesStore& store, std::string_view courseKey);
/// Whether CHECK proved the course as its text is now: an edit after the proof takes it back.
bool proven(const eng::PreferencesStore& store, std::string_view courseKey, std::string_view courseText);
/// Marks the course proven as its text is now.
void setProven(eng::PreferencesStore& store, std::string_view courseKey, std::string_view courseText);

}  // namespace CustomProgress
