// Where the main menu opens after a run: the run's panels set it, the menu reads it at its start.
#pragma once

struct MenuReturn {
  /// The next-level path was taken: the menu opens at the level list.
  inline static bool isnextClick = false;
  /// The same path from a player's own course: the menu opens at the CUSTOM list.
  inline static bool toCustomList = false;
};
