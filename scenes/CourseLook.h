// The look of a course: the time of day (sky, fog, sun and ambient light) and the ground, worked out
// from its file and set on the scene when the course is built.
#pragma once

#include "engine/core/Math.h"
#include "level/CourseFile.h"

namespace eng {
class Scene;
}

namespace course {

/// Colours of the far hills and clouds round the horizon.
struct HorizonColors {
  eng::Vec4 nearLow, nearHigh, midLow, midHigh, farLow, farHigh;
  /// Height fraction of the far mountains above which they are white (2: never).
  float farSnow = 0.68f;
  eng::Vec4 cloudTop{1, 1, 1, 1}, cloudBottom{0.88f, 0.91f, 0.96f, 1};
};

struct CourseLook {
  eng::Vec4 skyTop, skyHorizon, fog, ambientSky, ambientGround;
  float fogStart = 250, fogEnd = 2200;
  eng::Vec4 sunColor{1, 0.96f, 0.9f, 1};
  float sunIntensity = 1.05f;
  /// The sun's pitch (degrees down from the horizon) and yaw.
  float sunPitch = 50, sunYaw = -30;
  eng::Vec4 ground;
  HorizonColors horizon;
  /// Lamps along the road edges, for the dark.
  bool edgeLights = false;
};

CourseLook lookOf(const CourseDef& course);
/// Sets the sky, fog, ambient light and the sun of the scene.
void applyLook(eng::Scene& scene, const CourseLook& look);

}  // namespace course
