// SDL key codes to the engine's keys.
#pragma once

#include <optional>

#include "engine/core/Input.h"

namespace eng {

/// The engine key for an SDL key code (SDL_Keycode), or nullopt for keys the game does not use.
std::optional<Key> keyFromSdl(int keycode);

}  // namespace eng
