// Air shadow.
#include "level/AirShadow.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"

namespace {
// Metres from the vehicle's origin to the ground below it beyond which it is in the air on any vehicle.
constexpr float kClearlyAirborne = 2.5f;
}  // namespace

float AirShadow::opacityAt(float height, float maxHeight) {
  if (height >= maxHeight) return 0;
  // Darkest close to the ground, fading with height but still plain at the top of a big jump.
  return std::clamp(0.42f - 0.3f * height / std::max(1.0f, maxHeight), 0.1f, 0.42f);
}

float AirShadow::growthAt(float height) { return 1 + std::clamp(height, 0.0f, 80.0f) * 0.012f; }

void AirShadow::start() {
  blob_ = object().get<eng::BlobShadow>();
  if (!blob_) blob_ = object().add<eng::BlobShadow>();
  blob_->setEnabled(false);
}

void AirShadow::lateUpdate() {
  if (!blob_) return;
  eng::Object* vehicle = object().parent();
  if (!vehicle) return;
  const eng::Vec3 from = vehicle->transform().position();
  const auto hit = scene().system<eng::PhysicsWorld>().raycast(from, {0, -1, 0}, maxHeight, eng::kDefaultRaycastLayers,
                                                               vehicle->get<eng::Rigidbody>());
  // Airborne when the own blob is hidden, or plainly high over the ground (a vehicle whose blob nothing hides).
  const bool airborne = (groundShadow && !groundShadow->activeSelf()) || !hit || hit->distance > kClearlyAirborne;
  const float opacity = hit && airborne ? opacityAt(hit->distance, maxHeight) : 0;
  if (opacity <= 0) {
    if (blob_->enabled()) blob_->setEnabled(false);
    return;
  }
  transform().setPosition(hit->point);
  blob_->opacity = opacity;
  blob_->size = size * growthAt(hit->distance);
  if (!blob_->enabled()) blob_->setEnabled(true);
}
