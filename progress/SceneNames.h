// The scenes the game moves between, by name and by build index.
#pragma once

#include <string_view>

namespace SceneNames {

/// Build index 0: the first scene the program opens.
inline constexpr std::string_view Title = "Title";
inline constexpr int TitleIndex = 0;
inline constexpr std::string_view MainMenu = "MainMenu_Rk";
inline constexpr int MainMenuIndex = 1;
inline constexpr std::string_view GamePlay = "GamePlay";

}  // namespace SceneNames
