// Who the program is. The engine names nothing of its own; everything that says "Stunt Drive" to the
// system (folder names, the window, the store file, the desktop entry) comes from here.
#pragma once

namespace identity {
/// Folder name of the player's data and of the shipped data, and the store file's tag.
inline constexpr const char* kAppName = "stuntdrive";
inline constexpr const char* kTitle = "Stunt Drive";
/// Overrides where the shipped data is looked for.
inline constexpr const char* kDataEnv = "STUNTDRIVE_DATA";
}  // namespace identity
