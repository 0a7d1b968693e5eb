// Key mapping by key code, so that letters follow the keyboard's layout.
#include "engine/render/SdlKeys.h"

#include <SDL2/SDL.h>

namespace eng {

// Maps letters and digits by their offset within a contiguous run of codes and the remaining keys
// through a switch, where two codes may share one engine key.
std::optional<Key> keyFromSdl(int code) {
  // Needs Key::A to Key::Z in alphabetical order without gaps: SDLK_c is 2 past SDLK_a, so it
  // gives Key::A + 2.
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(int(Key::A) + (code - SDLK_a));
  // Top-row digits only; keypad digits have other codes and end in nullopt.
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(int(Key::Num0) + (code - SDLK_0));
  switch (code) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    // Android's back button arrives as this code.
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN: return Key::Return;
    // Callers cannot tell keypad Enter from Return.
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_LSHIFT: return Key::LShift;
    case SDLK_RSHIFT: return Key::RShift;
    case SDLK_F11: return Key::F11;
    case SDLK_F12: return Key::F12;
    case SDLK_F3: return Key::F3;
    case SDLK_LCTRL: return Key::LCtrl;
    case SDLK_RCTRL: return Key::RCtrl;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_TAB: return Key::Tab;
    default: return std::nullopt;
  }
}

}  // namespace eng
