// Per-scene look of the world: sky gradient, distance fog and ambient light.
#pragma once

#include "engine/core/Math.h"

namespace eng {

struct RenderSettings {
  Vec4 skyTopColor{0.22f, 0.45f, 0.82f, 1};
  Vec4 skyHorizonColor{0.70f, 0.82f, 0.94f, 1};
  /// Below the horizon the sky fades to this.
  Vec4 skyGroundColor{0.45f, 0.47f, 0.5f, 1};
  /// A glow round the sun's direction (the first light's).
  bool sunGlow = true;

  /// Linear fog from fogStart to fogEnd metres from the camera.
  bool fog = true;
  Vec4 fogColor{0.70f, 0.82f, 0.94f, 1};
  float fogStart = 60;
  float fogEnd = 320;

  /// Ambient light from above and from below; surfaces blend the two by how much they face up.
  Vec4 ambientSkyColor{0.52f, 0.58f, 0.68f, 1};
  Vec4 ambientGroundColor{0.30f, 0.28f, 0.26f, 1};
};

}  // namespace eng
