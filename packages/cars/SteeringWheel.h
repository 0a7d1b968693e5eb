// The on-screen steering wheel: the finger turns it about its centre; it springs back when let go.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandler.h"

namespace cars {

class SteeringWheel : public eng::Behaviour, public eng::PointerHandler {
 public:
  std::string_view typeName() const override { return "SteeringWheel"; }
  void dumpFields(eng::JsonWriter& j) const override;

  /// The wheel's turn that counts as full lock, in degrees.
  float maxAngle = 200;
  /// Degrees per second it turns back to the centre when released.
  float returnSpeed = 400;
  /// -1..1, right positive.
  float value() const { return angle_ / maxAngle; }

  void onPointerDown(const eng::PointerEventData& e) override;
  void onDrag(const eng::PointerEventData& e) override;
  void onPointerUp(const eng::PointerEventData& e) override;

 protected:
  void update() override;
  void onDisable() override;

 private:
  float pointerAngle(eng::Vec2 screen) const;
  float angle_ = 0;  // right turn positive
  float lastPointerAngle_ = 0;
  int pointer_ = -1;
};

/// An on-screen joystick: the knob follows the finger inside its ring; x steers.
class TouchJoystick : public eng::Behaviour, public eng::PointerHandler {
 public:
  std::string_view typeName() const override { return "TouchJoystick"; }
  void dumpFields(eng::JsonWriter& j) const override;

  /// The knob's object (a child); it is moved to show the stick's place.
  eng::Object* knob = nullptr;
  /// How far the knob may travel from the centre, in canvas units.
  float radius = 90;
  eng::Vec2 value() const { return value_; }

  void onPointerDown(const eng::PointerEventData& e) override { onDrag(e); }
  void onDrag(const eng::PointerEventData& e) override;
  void onPointerUp(const eng::PointerEventData& e) override;

 protected:
  void onDisable() override;

 private:
  void showKnob();
  eng::Vec2 value_{0};
};

}  // namespace cars
