// Merging the input sources. The keyboard and game pad always work; the touch steering follows the
// chosen type, so a player who picked the wheel is not fighting stray button presses.
#include "packages/cars/CarControls.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "packages/cars/CarCamera.h"
#include "packages/cars/SteeringWheel.h"
#include "packages/cars/TouchButton.h"

namespace cars {

namespace {
// A button that is missing, or not active and enabled, counts as released, so callers need no null
// check.
bool held(const TouchButton* b) { return b && b->isActiveAndEnabled() && b->held(); }
}  // namespace

void CarControls::start() {
  const int stored = engine().store().getInt(kSteeringKey);
  // A stored number outside 0 to 3 falls back to Buttons, so steeringType_ always matches a group
  // and a case in touchSteer().
  steeringType_ = stored >= Buttons && stored <= Joystick ? stored : Buttons;
  showSteeringGroup();
}

void CarControls::showSteeringGroup() {
  for (int i = 0; i < 4; ++i)
    if (steeringGroups[i]) steeringGroups[i]->setActive(i == steeringType_);
}

void CarControls::closeDrawer() {
  if (drawer) drawer->setBool("Open", false);
  if (drawerClosed) drawerClosed();
}

void CarControls::SetSteeringType(int type) {
  if (type >= Buttons && type <= Joystick) {
    steeringType_ = type;
    engine().store().setInt(kSteeringKey, type);
    engine().store().setInt("firstcontroller", 1);
    showSteeringGroup();
  }
  closeDrawer();
}

void CarControls::SwitchCamera() {
  if (camera) camera->switchView();
  closeDrawer();
}

// read() steers by the value kept here, so a reader that updates earlier in the frame gets the
// previous frame's tilt.
void CarControls::update() {
  // Tilt as the platform reports it: a motion sensor, or on the desktop the mouse's place across the window.
  tiltX_ = engine().input().tilt();
}

float CarControls::touchSteer() const {
  switch (steeringType_) {
    // Both buttons held together cancel out: 1 - 1 = 0.
    case Buttons: return float(held(steerRight)) - float(held(steerLeft));
    // Small tilts are ignored so that the car runs straight in an unsteady hand. Beyond the dead
    // zone the tilt passes unscaled: 0.07 gives 0, 0.09 gives 0.09.
    case Tilt: return std::abs(tiltX_) < 0.08f ? 0.0f : tiltX_;
    case Wheel: return wheel && wheel->isActiveAndEnabled() ? wheel->value() : 0.0f;
    case Joystick: return joystick && joystick->isActiveAndEnabled() ? joystick->value().x : 0.0f;
    default: return 0;
  }
}

CarInput readKeyboardAndPad(const eng::Input& in) {
  CarInput c;
  const float vertical = in.getAxis("Vertical");
  // One axis works both pedals: -0.6 gives throttle 0 and brake 0.6. Only a pad trigger can add
  // the other pedal here.
  c.throttle = std::max(0.0f, vertical);
  c.brake = std::max(0.0f, -vertical);
  c.steer = in.getAxis("Horizontal");
  c.handbrake = in.getKey(eng::Key::Space);
  if (in.padConnected()) {
    c.throttle = std::max(c.throttle, in.getPadAxis(eng::PadAxis::RightTrigger));
    c.brake = std::max(c.brake, in.getPadAxis(eng::PadAxis::LeftTrigger));
    // The larger deflection wins with its sign, rather than the sum: -0.4 on the axis and 0.7 on
    // the stick steer 0.7. On a tie the axis stays.
    if (std::abs(in.getPadAxis(eng::PadAxis::LeftX)) > std::abs(c.steer)) c.steer = in.getPadAxis(eng::PadAxis::LeftX);
    c.handbrake = c.handbrake || in.getPadButton(eng::PadButton::South);
  }
  return c;
}

CarInput CarControls::read() const {
  CarInput c = readKeyboardAndPad(engine().input());
  // With this component disabled, the keyboard and pad still drive; only the on-screen controls
  // drop out.
  if (isActiveAndEnabled()) {
    if (held(accelerator)) c.throttle = 1;
    if (held(brakePedal)) c.brake = 1;
    if (held(handbrakeButton)) c.handbrake = true;
    const float t = touchSteer();
    if (std::abs(t) > std::abs(c.steer)) c.steer = t;
  }
  // Neither the axes nor touchSteer() are limited before this point, so the range -1 to 1 is
  // enforced here, after the merge.
  c.steer = std::clamp(c.steer, -1.0f, 1.0f);
  return c;
}

void CarControls::bind(eng::Bindings& b) {
  b.op("SetSteeringType", &CarControls::SetSteeringType).op("SwitchCamera", &CarControls::SwitchCamera);
}

void CarControls::dumpFields(eng::JsonWriter& j) const { j.field("steeringType", steeringType_); }

}  // namespace cars
