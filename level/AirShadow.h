// A shadow that follows a vehicle in the air: while the vehicle's own shadow blob is hidden (a wheel off
// the ground), a fainter blob lies on whatever surface is below it, so the height of a jump reads.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {
class BlobShadow;
}

class AirShadow : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "AirShadow"; }

  /// The vehicle's own shadow (hidden while it is airborne); the air shadow shows only then.
  eng::Object* groundShadow = nullptr;
  /// The blob's size on the ground right under the vehicle.
  eng::Vec2 size{1.8f, 4.2f};
  /// Farther than this above the ground, nothing is drawn.
  float maxHeight = 80;

  /// Opacity and growth of the blob at a height above the surface under it (pure, for the table test).
  static float opacityAt(float height, float maxHeight);
  static float growthAt(float height);

 protected:
  void start() override;
  void lateUpdate() override;

 private:
  eng::BlobShadow* blob_ = nullptr;
};
