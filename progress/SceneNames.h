// The scenes the game moves between, by name and by build index.
#pragma once

#include <string_view>

namespace SceneNames {

/// Build index 0: the first scene the program opens (advertising consent, then the splash).
inline constexpr std::string_view Consent = "Consent";
inline constexpr int ConsentIndex = 0;
inline constexpr std::string_view MainMenu = "MainMenu_Rk";
inline constexpr int MainMenuIndex = 1;
inline constexpr std::string_view GamePlay = "GamePlay";
/// The course editor, registered after the others; a test drive goes back to it.
inline constexpr std::string_view Editor = "Editor";

}  // namespace SceneNames
