// A UI slider: a value kept within its range, optionally whole numbers, shown by a fill.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class RectTransform;
class Camera;

/// The fill and the handle are found by paths below the slider's object; the layout stretches the fill
/// to the value and moves the handle to it. Pressing or dragging sets the value from the pointer.
class Slider : public Component, public PointerHandler {
 public:
  std::string_view typeName() const override { return "Slider"; }
  std::unique_ptr<Component> clone() const override;
  void dumpFields(JsonWriter& j) const override;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setRange(float min, float max);
  bool wholeNumbers() const { return whole_; }
  void setWholeNumbers(bool whole);
  float value() const { return value_; }
  /// Clamped to the range, and rounded when whole numbers are on.
  void setValue(float v);
  /// Where the value sits in the range, 0..1.
  float normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }
  bool interactable = true;
  void setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * t); }

  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Direction direction = Direction::LeftToRight;
  std::string fillPath = "Fill Area/Fill";
  std::string handlePath = "Handle Slide Area/Handle";
  /// Tints of the slider's parts while it is not interactable.
  Vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.85f};

  /// Moves the fill and the handle to the value (the layout does this each frame).
  void updateVisuals();
  /// Sets the value from a screen point over the slide area; false when the point cannot be converted.
  bool setValueFromScreen(Vec2 screen, const Camera* camera);
  void onPointerDown(const PointerEventData& e) override;
  void onDrag(const PointerEventData& e) override;

 private:
  float constrain(float v) const;
  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
};

}  // namespace eng
