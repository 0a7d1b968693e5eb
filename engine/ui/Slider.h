// A UI slider: a value kept within its range, optionally whole numbers, shown by a fill.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class RectTransform;

class Slider : public Component {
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

 private:
  float constrain(float v) const;
  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
};

}  // namespace eng
