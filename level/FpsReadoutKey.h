// The frame-time readout is for whoever wants it: the T key shows and hides it. While shown it is drawn
// small, under the settings button, rather than across the top of the driving screen.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class FpsReadoutKey : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "FpsReadoutKey"; }

  /// The object carrying the fpsDisplay; hidden when the scene opens.
  eng::Object* readout = nullptr;

 protected:
  void update() override;
};

/// Placed before and after a GUI drawer on the same object: the first scales and moves what follows
/// (pixels, relative to the screen height), the second puts the previous transform back.
class GuiPlacement : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "GuiPlacement"; }

  /// Top-left corner of what follows, as fractions of the screen height.
  eng::Vec2 offset{0, 0};
  float scale = 1;
  /// Set on the second one: restores what the first one saved.
  GuiPlacement* opener = nullptr;

 protected:
  void onGUI() override;

 private:
  eng::Mat4 saved_{1.0f};
};
