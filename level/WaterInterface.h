// The water surface of the floating-object simulation: a flat plane at the water object's height.
#pragma once

#include "engine/core/Behaviour.h"

class WaterInterface : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "WaterInterface"; }

  /// The water height at a horizontal position; the plane is flat, so the position does not matter.
  float GetWaterHeightAtLocation(float x, float z) const;
};
