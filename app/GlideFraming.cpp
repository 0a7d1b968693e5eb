#include "app/GlideFraming.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

float screenHeightShare(const eng::Camera& camera, const eng::Object& vehicle) {
  eng::Bounds box;
  for (const auto* r : vehicle.getAllInChildren<eng::MeshRenderer>()) {
    // The ground blob is not the vehicle.
    if (r->object().compareTag("shadow") || !r->enabled()) continue;
    const auto* filter = r->object().get<eng::MeshFilter>();
    if (!filter || !filter->mesh()) continue;
    box.encapsulate(filter->mesh()->bounds().transformed(r->object().transform().localToWorldMatrix()));
  }
  if (box.empty()) return 0;
  const eng::Mat4 viewProjection = camera.viewProjectionMatrix();
  float low = 1, high = -1;
  for (int i = 0; i < 8; ++i) {
    const eng::Vec3 c((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y, (i & 4) ? box.max.z : box.min.z);
    const eng::Vec4 clip = viewProjection * eng::Vec4(c, 1);
    // A corner behind the camera: the box straddles the eye, so count it as filling the screen.
    if (clip.w <= 1e-4f) return 1;
    const float y = std::clamp(clip.y / clip.w, -1.0f, 1.0f);
    low = std::min(low, y);
    high = std::max(high, y);
  }
  return (high - low) * 0.5f;
}
