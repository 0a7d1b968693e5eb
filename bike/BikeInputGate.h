// When the bike's input sources may drive: its controls are on screen and the start countdown is over.
#pragma once

namespace eng {
class Object;
class Component;
}  // namespace eng

struct BikeInputGate {
  /// The bike's control panel ("bikepanel"); hidden at pause, fail and finish. Null: always shown.
  const eng::Object* panel = nullptr;
  /// The start countdown; while it is enabled the run has not begun. Null: no countdown.
  const eng::Component* countdown = nullptr;

  bool open() const;
};
