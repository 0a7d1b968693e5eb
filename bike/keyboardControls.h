// The bike's keyboard (and game pad) source: writes the control hub from the keys every frame.
#pragma once

#include "bike/BikeInputGate.h"
#include "engine/core/Behaviour.h"

namespace eng {
class Input;
}

class controlHub;

class keyboardControls : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "keyboardControls"; }

  /// Keys count only while the bike's controls are shown and the run has begun.
  BikeInputGate gate;

  /// The hub values the keyboard and pad give this frame (what the source writes when they differ from rest).
  struct Wish {
    float vertical = 0, horizontal = 0, verticalShift = 0, horizontalShift = 0;
    bool rearBrake = false, restart = false, fullRestart = false;
  };

 protected:
  void start() override;
  void update() override;

 private:
  void writeWish(const Wish& w);
  void readPad(const eng::Input& in, Wish& w, bool& espPressed, bool& reversePressed) const;

  eng::Object* ctrlHub = nullptr;
  controlHub* outsideControls = nullptr;
  // What the keyboard wrote last frame: a value goes back to rest once when its keys let go, and is
  // otherwise left to the touch controls.
  Wish last_;
  bool reverseSet_ = false;
};
