// Desktop input state.
#include "engine/render/DesktopInput.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// Polls the mouse and one game pad each frame and writes their state into the engine's Input. The
// mouse part runs first and needs no pad support; the rest stops early when the controller
// subsystem failed to start or no pad is open. One pad is held at a time: it is released when
// detached, and a countdown then paces the search for another.
float stick(Sint16 v) { return float(v) / 32767.0f; }
}  // namespace

DesktopInput::DesktopInput(Engine& engine) : EngineModule(engine) {
  ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!ready_) logWarning(std::string("DesktopInput: no game-pad support: ") + SDL_GetError());
}

DesktopInput::~DesktopInput() {
  // The pad has to be closed while its subsystem is still running.
  if (pad_) SDL_GameControllerClose(pad_);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopInput::openPad() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) {
      // A pad that is listed may still fail to open; the loop then tries the next one.
      pad_ = SDL_GameControllerOpen(i);
      if (pad_) {
        logInfo(std::string("DesktopInput: game pad ") + SDL_GameControllerName(pad_));
        return;
      }
    }
}

void DesktopInput::beginFrame() {
  Input& in = engine().input();
  // The mouse stands in for tilting the phone.
  if (SDL_Window* window = SDL_GetMouseFocus()) {
    int x = 0, w = 1, h = 1;
    SDL_GetMouseState(&x, nullptr);
    SDL_GetWindowSize(window, &w, &h);
    // Maps the window's width to -1..1: in a window 800 wide, x = 0 gives -1 and x = 400 gives 0.
    // Without mouse focus the last tilt stays.
    in.setTilt(float(x) / float(w > 0 ? w : 1) * 2.0f - 1.0f);
  }
  if (!ready_) return;
  if (pad_ && !SDL_GameControllerGetAttached(pad_)) {
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    in.setPadConnected(false);
    logInfo("DesktopInput: game pad removed");
  }
  // Looking for a newly plugged pad once a second is plenty.
  if (!pad_ && --checkCountdown_ <= 0) {
    // Counted in frames, so a second only at 60 frames a second. The countdown starts at 0, which
    // makes the first frame search at once.
    checkCountdown_ = 60;
    openPad();
  }
  if (!pad_) return;
  in.setPadConnected(true);
  const std::pair<PadButton, SDL_GameControllerButton> buttons[] = {
      {PadButton::South, SDL_CONTROLLER_BUTTON_A},         {PadButton::East, SDL_CONTROLLER_BUTTON_B},
      {PadButton::West, SDL_CONTROLLER_BUTTON_X},          {PadButton::North, SDL_CONTROLLER_BUTTON_Y},
      {PadButton::LeftShoulder, SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, {PadButton::RightShoulder, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
      {PadButton::Back, SDL_CONTROLLER_BUTTON_BACK},       {PadButton::Start, SDL_CONTROLLER_BUTTON_START},
      {PadButton::DPadUp, SDL_CONTROLLER_BUTTON_DPAD_UP},  {PadButton::DPadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
      {PadButton::DPadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {PadButton::DPadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}};
  for (const auto& [ours, sdl] : buttons) in.setPadButton(ours, SDL_GameControllerGetButton(pad_, sdl) != 0);
  // Full right, 32767, becomes exactly 1; full left, -32768, lands just below -1.
  in.setPadAxis(PadAxis::LeftX, stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX)));
  // SDL's stick y grows downward; the sign is turned so that up is positive.
  in.setPadAxis(PadAxis::LeftY, -stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY)));
  in.setPadAxis(PadAxis::RightX, stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_RIGHTX)));
  in.setPadAxis(PadAxis::RightY, -stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_RIGHTY)));
  in.setPadAxis(PadAxis::LeftTrigger, stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
  in.setPadAxis(PadAxis::RightTrigger, stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
}

}  // namespace eng
