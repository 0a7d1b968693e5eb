// On-screen wheel and joystick.
#include "packages/cars/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace cars {

using eng::Vec2;

// Turns finger movement into a steering angle or a stick vector. On the wheel, a press records the
// finger's bearing from the hub, each drag adds the change in bearing to angle_, and update draws
// the angle and winds it back once the finger is gone. The joystick keeps no history: each drag
// sets its value from the finger's place. When no bearing can be read the last one is returned, so
// the drag adds nothing.
float SteeringWheel::pointerAngle(Vec2 screen) const {
  const auto* rect = object().get<eng::RectTransform>();
  if (!rect) return lastPointerAngle_;
  auto local = eng::screenPointToLocalPointInRectangle(*rect, screen, nullptr);
  // A finger right on the hub says nothing about the angle.
  if (!local || glm::length(*local) < 8.0f) return lastPointerAngle_;
  return glm::degrees(std::atan2(local->x, local->y));  // clockwise from straight up
}

void SteeringWheel::onPointerDown(const eng::PointerEventData& e) {
  // The first finger owns the wheel until it lifts; a second one is ignored.
  if (pointer_ >= 0) return;
  pointer_ = e.pointerId;
  // Taking the bearing here means that a grab anywhere on the rim doesn't make the wheel jump.
  lastPointerAngle_ = pointerAngle(e.position);
}

void SteeringWheel::onDrag(const eng::PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  const float a = pointerAngle(e.position);
  // Takes the short way round where the bearing wraps: from 170 to -170 gives -340 + 540 = 200,
  // less 180, a right turn of 20.
  float d = std::fmod(a - lastPointerAngle_ + 540.0f, 360.0f) - 180.0f;
  lastPointerAngle_ = a;
  // Turn past the lock is dropped, so turning back takes effect at once.
  angle_ = std::clamp(angle_ + d, -maxAngle, maxAngle);
}

void SteeringWheel::onPointerUp(const eng::PointerEventData& e) {
  if (e.pointerId == pointer_) pointer_ = -1;
}

void SteeringWheel::onDisable() {
  // Lets go of the finger too, or a release missed while disabled would leave the wheel refusing
  // new presses.
  pointer_ = -1;
  angle_ = 0;
  transform().setLocalEulerAngles({0, 0, 0});
}

void SteeringWheel::update() {
  if (pointer_ < 0 && angle_ != 0) {
    // Unscaled time lets the wheel centre even while the game's time is stopped.
    const float step = returnSpeed * engine().time().unscaledDeltaTime();
    angle_ = angle_ > 0 ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
  }
  // The UI turns counter-clockwise for positive z, so a right turn is a negative angle.
  transform().setLocalEulerAngles({0, 0, -angle_});
}

void SteeringWheel::dumpFields(eng::JsonWriter& j) const { j.field("value", double(value())); }

void TouchJoystick::onDrag(const eng::PointerEventData& e) {
  const auto* rect = object().get<eng::RectTransform>();
  if (!rect) return;
  auto local = eng::screenPointToLocalPointInRectangle(*rect, e.position, nullptr);
  if (!local) return;
  Vec2 v = *local / radius;
  // Outside the ring only the direction counts: 135 units to the right with radius 90 gives 1.5,
  // cut to 1.
  if (glm::length(v) > 1) v = glm::normalize(v);
  value_ = v;
  showKnob();
}

void TouchJoystick::onPointerUp(const eng::PointerEventData&) {
  value_ = Vec2(0);
  showKnob();
}

void TouchJoystick::onDisable() {
  value_ = Vec2(0);
  showKnob();
}

void TouchJoystick::showKnob() {
  if (!knob) return;
  if (auto* r = knob->get<eng::RectTransform>()) r->anchoredPosition = value_ * radius;
}

void TouchJoystick::dumpFields(eng::JsonWriter& j) const {
  j.key("value").beginArray().value(double(value_.x)).value(double(value_.y)).endArray();
}

}  // namespace cars
