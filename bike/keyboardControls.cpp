// Keyboard mapping. The ordinary throttle stops short of full power (1 / 1.112 < 0.9); key 2 gives it.
#include "bike/keyboardControls.h"

#include <algorithm>
#include <cmath>

#include "bike/controlHub.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {
constexpr float kThrottleScale = 1.112f;
constexpr float kShiftStep = 0.1f;

// Moves the weight by one step per call while a key is held, so full shift takes about ten frames,
// and drops straight to 0 on release. With both keys held away from the limits the steps cancel.
float step(float value, bool up, bool down) {
  if (!up && !down) return 0;
  if (up) value = std::min(value + kShiftStep, 1.0f);
  if (down) value = std::max(value - kShiftStep, -1.0f);
  return value;
}
// On equal strength the first argument wins, which is the keyboard's value in readPad.
float stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }
}  // namespace

void keyboardControls::start() {
  ctrlHub = scene().find("gameScenario");
  outsideControls = ctrlHub ? ctrlHub->get<controlHub>() : nullptr;
  if (!outsideControls) eng::logError("keyboardControls: no \"gameScenario\" with a controlHub in " + scene().name());
}

void keyboardControls::readPad(const eng::Input& in, Wish& w, bool& espPressed, bool& reversePressed) const {
  using eng::PadAxis;
  using eng::PadButton;
  // Right trigger throttle (fully pulled is full power), left trigger front brake, left stick steers,
  // right stick moves the rider's weight.
  const float rt = in.getPadAxis(PadAxis::RightTrigger), lt = in.getPadAxis(PadAxis::LeftTrigger);
  // Below the threshold the pedal reaches at most 0.97 / 1.112, about 0.87, which stays under the
  // full-power mark of 0.9. Any pull on the right trigger hides the left one.
  const float pedal = rt > 0.97f ? 1.0f : (rt > 0 ? rt / kThrottleScale : -lt);
  w.vertical = stronger(w.vertical, pedal);
  w.horizontal = stronger(w.horizontal, in.getPadAxis(PadAxis::LeftX));
  w.verticalShift = stronger(w.verticalShift, in.getPadAxis(PadAxis::RightY));
  w.horizontalShift = stronger(w.horizontalShift, in.getPadAxis(PadAxis::RightX));
  w.rearBrake = w.rearBrake || in.getPadButton(PadButton::West);
  w.restart = w.restart || in.getPadButton(PadButton::Back);
  w.fullRestart = w.fullRestart || in.getPadButton(PadButton::LeftShoulder);
  espPressed = espPressed || in.getPadButtonDown(PadButton::North);
  reversePressed = reversePressed || in.getPadButtonDown(PadButton::East);
}

void keyboardControls::update() {
  if (!outsideControls) return;
  controlHub& hub = *outsideControls;
  const eng::Input& in = engine().input();
  if (!gate.open()) {
    // Hidden controls take nothing: what the keys left goes back to rest, and presses made now are lost.
    writeWish({});
    // Withdraws only a request made here, so one from the touch panel survives.
    if (reverseSet_) hub.reverse = false;
    reverseSet_ = false;
    return;
  }
  Wish w;
  const float axis = in.getAxis("Vertical");
  w.vertical = axis / kThrottleScale;
  // Undoes the scaling for braking: an axis of -1 stays -1, while +1 becomes about 0.9.
  if (axis < 0) w.vertical *= kThrottleScale;
  w.horizontal = in.getAxis("Horizontal");
  // Comes after the axis, so it overrides a held brake key too.
  if (in.getKey(eng::Key::Num2)) w.vertical = 1;
  // Steps on from last frame's merged wish, so the keys carry on from where the pad's stick left
  // the weight. This must run before writeWish replaces last_.
  w.verticalShift = step(last_.verticalShift, in.getKey(eng::Key::F), in.getKey(eng::Key::V));
  w.horizontalShift = step(last_.horizontalShift, in.getKey(eng::Key::E), in.getKey(eng::Key::Q));
  bool espPressed = in.getKeyDown(eng::Key::Z);
  w.rearBrake = in.getKey(eng::Key::X);
  w.restart = in.getKey(eng::Key::R);
  w.fullRestart = in.getKey(eng::Key::RShift);
  bool reversePressed = in.getKeyDown(eng::Key::C);
  if (in.padConnected()) readPad(in, w, espPressed, reversePressed);

  writeWish(w);
  if (espPressed) hub.ESPMode = !hub.ESPMode;
  // A one-frame request: set on the press, withdrawn the next frame if the bike has not taken it.
  if (reversePressed) {
    hub.reverse = true;
    reverseSet_ = true;
  } else if (reverseSet_) {
    hub.reverse = false;
    reverseSet_ = false;
  }
}

// Writes a field only if this wish or the previous one is off rest. Steering of 0.5, 0, 0 over
// three frames writes 0.5, then 0 once, then nothing, so a touch value set afterwards stays. While
// a key is held, its value overwrites the touch one every frame.
void keyboardControls::writeWish(const Wish& w) {
  controlHub& hub = *outsideControls;
  auto put = [](float& field, float now, float before) {
    if (now != 0 || before != 0) field = now;
  };
  auto putFlag = [](bool& field, bool now, bool before) {
    if (now || before) field = now;
  };
  put(hub.Vertical, w.vertical, last_.vertical);
  put(hub.Horizontal, w.horizontal, last_.horizontal);
  put(hub.VerticalMassShift, w.verticalShift, last_.verticalShift);
  put(hub.HorizontalMassShift, w.horizontalShift, last_.horizontalShift);
  putFlag(hub.rearBrakeOn, w.rearBrake, last_.rearBrake);
  putFlag(hub.restartBike, w.restart, last_.restart);
  putFlag(hub.fullRestartBike, w.fullRestart, last_.fullRestart);
  // Saved after all the writes, since each compares with the previous wish; saved earlier, a
  // release would go unnoticed and the field would stay set.
  last_ = w;
}
