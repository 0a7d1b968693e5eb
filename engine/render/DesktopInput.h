// Game pads and the desktop's stand-in for device tilt (the mouse's place across the window), read
// from SDL's device state once a frame.
#pragma once

#include "engine/core/EngineModule.h"

struct _SDL_GameController;

namespace eng {

class DesktopInput : public EngineModule {
 public:
  explicit DesktopInput(Engine& engine);
  ~DesktopInput() override;
  void beginFrame() override;

 private:
  void openPad();
  _SDL_GameController* pad_ = nullptr;
  int checkCountdown_ = 0;
  bool ready_ = false;
};

}  // namespace eng
