// The car's driving controls on RcPanel: pedals, four steering types, handbrake and camera switch,
// merged with the keyboard and a game pad into one CarInput.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "packages/cars/CarInput.h"

namespace eng {
class Animator;
}

namespace eng {
class Input;
}

namespace cars {

/// The keyboard's and a connected game pad's wish, before any on-screen control.
CarInput readKeyboardAndPad(const eng::Input& in);

class TouchButton;
class SteeringWheel;
class TouchJoystick;
class CarCamera;

class CarControls : public eng::Behaviour {
 public:
  enum SteeringType { Buttons = 0, Tilt = 1, Wheel = 2, Joystick = 3 };
  /// The store key that keeps the chosen steering type between runs.
  static constexpr const char* kSteeringKey = "SteeringType";

  std::string_view typeName() const override { return "CarControls"; }
  void dumpFields(eng::JsonWriter& j) const override;

  // On-screen controls, set by the scene.
  TouchButton* accelerator = nullptr;
  TouchButton* brakePedal = nullptr;
  TouchButton* steerLeft = nullptr;
  TouchButton* steerRight = nullptr;
  TouchButton* handbrakeButton = nullptr;
  SteeringWheel* wheel = nullptr;
  TouchJoystick* joystick = nullptr;
  /// The groups shown for each steering type (index = type); any may be null.
  eng::Object* steeringGroups[4] = {nullptr, nullptr, nullptr, nullptr};
  /// The settings drawer the steering-type and camera buttons close, and what else closing it needs.
  eng::Animator* drawer = nullptr;
  std::function<void()> drawerClosed;
  /// The follow camera that the camera button switches.
  CarCamera* camera = nullptr;

  int steeringType() const { return steeringType_; }
  /// Picks a steering type (0 to 3) and closes the drawer; other numbers only close it.
  void SetSteeringType(int type);
  void SwitchCamera();

  /// What the driver asks this frame.
  CarInput read() const;

 protected:
  void start() override;
  void update() override;
  void bind(eng::Bindings& b) override;

 private:
  void closeDrawer();
  void showSteeringGroup();
  float touchSteer() const;
  int steeringType_ = Buttons;
  float tiltX_ = 0;
};

}  // namespace cars
