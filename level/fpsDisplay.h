// Frame-time readout: a smoothed frame time and the frame rate it implies, drawn by the immediate-mode GUI
// at the top left of the screen.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

class fpsDisplay : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "fpsDisplay"; }
  void dumpFields(eng::JsonWriter& j) const override;

  static constexpr float kWeight = 0.1f;

  float smoothedFrameTime() const { return deltaTime; }
  /// "16.7 ms (60 fps)" for a frame time of 1/60 s.
  static std::string readout(float frameSeconds);

 protected:
  void update() override;
  void onGUI() override;

 private:
  float deltaTime = 0;
};
