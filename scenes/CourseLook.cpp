// Course looks: each time of day is a sky and a light, each ground a colour for the floor and the hills;
// a course combines one of each.
#include "scenes/CourseLook.h"

#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"

namespace course {

using eng::Vec4;

namespace {

// Expects a freshly made look, because a case sets only what differs from the defaults in
// CourseLook.
void setTime(CourseLook& l, TimeOfDay time) {
  switch (time) {
    case TimeOfDay::Dawn:
      l.skyTop = {0.30f, 0.36f, 0.62f, 1};
      l.skyHorizon = {0.98f, 0.72f, 0.56f, 1};
      l.ambientSky = {0.56f, 0.52f, 0.60f, 1};
      l.ambientGround = {0.30f, 0.26f, 0.26f, 1};
      l.sunColor = {1.0f, 0.78f, 0.60f, 1};
      l.sunIntensity = 0.85f;
      l.sunPitch = 14;
      l.sunYaw = 70;
      l.fogStart = 180;
      l.fogEnd = 1600;
      break;
    // Sets no sun or fog distances: noon keeps the default sun, pitch 50 at intensity 1.05, and
    // fog from 250 to 2200.
    case TimeOfDay::Noon:
      l.skyTop = {0.20f, 0.42f, 0.85f, 1};
      l.skyHorizon = {0.78f, 0.86f, 0.96f, 1};
      l.ambientSky = {0.52f, 0.58f, 0.68f, 1};
      l.ambientGround = {0.30f, 0.28f, 0.26f, 1};
      break;
    case TimeOfDay::Sunset:
      l.skyTop = {0.26f, 0.16f, 0.36f, 1};
      l.skyHorizon = {1.0f, 0.55f, 0.28f, 1};
      l.ambientSky = {0.60f, 0.46f, 0.46f, 1};
      l.ambientGround = {0.30f, 0.22f, 0.20f, 1};
      l.sunColor = {1.0f, 0.62f, 0.36f, 1};
      l.sunIntensity = 0.9f;
      l.sunPitch = 10;
      l.sunYaw = -110;
      l.fogStart = 200;
      l.fogEnd = 1800;
      break;
    case TimeOfDay::Night:
      l.skyTop = {0.03f, 0.04f, 0.12f, 1};
      l.skyHorizon = {0.16f, 0.20f, 0.34f, 1};
      // Moonlight bright enough to read the road by; the lamps mark its edges.
      l.ambientSky = {0.42f, 0.46f, 0.64f, 1};
      l.ambientGround = {0.20f, 0.20f, 0.26f, 1};
      l.sunColor = {0.70f, 0.78f, 1.0f, 1};
      l.sunIntensity = 0.7f;
      l.sunPitch = 40;
      l.sunYaw = 30;
      l.fogStart = 120;
      l.fogEnd = 1200;
      l.edgeLights = true;
      break;
  }
  // Fog in the horizon's colour lets distant ground fade into the sky without a visible edge. Code
  // that changes skyHorizon later has to copy it again.
  l.fog = l.skyHorizon;
}

// Each case replaces the whole HorizonColors: the six hill colours in member order, low before
// high from near to far, then farSnow. The cloud colours are not listed, so they return to their
// defaults, and any cloud tint must be applied after this call.
void setGround(CourseLook& l, GroundKind ground) {
  HorizonColors& h = l.horizon;
  switch (ground) {
    case GroundKind::Grass:
      l.ground = {0.38f, 0.62f, 0.30f, 1};
      h = {{0.26f, 0.48f, 0.22f, 1}, {0.38f, 0.58f, 0.3f, 1}, {0.3f, 0.42f, 0.26f, 1}, {0.55f, 0.5f, 0.4f, 1}, {0.36f, 0.4f, 0.34f, 1}, {0.58f, 0.55f, 0.52f, 1}, 0.68f};
      break;
    case GroundKind::Desert:
      l.ground = {0.86f, 0.72f, 0.48f, 1};
      // The last value, 2, lies above any height fraction, so these mountains never turn white;
      // Snow uses 0.4 to whiten them from lower down.
      h = {{0.80f, 0.62f, 0.40f, 1}, {0.90f, 0.74f, 0.50f, 1}, {0.72f, 0.50f, 0.32f, 1}, {0.86f, 0.64f, 0.42f, 1}, {0.62f, 0.46f, 0.36f, 1}, {0.78f, 0.60f, 0.48f, 1}, 2};
      break;
    case GroundKind::Snow:
      l.ground = {0.92f, 0.94f, 0.98f, 1};
      h = {{0.80f, 0.84f, 0.90f, 1}, {0.96f, 0.97f, 1.0f, 1}, {0.46f, 0.50f, 0.58f, 1}, {0.90f, 0.92f, 0.96f, 1}, {0.40f, 0.44f, 0.52f, 1}, {0.80f, 0.84f, 0.90f, 1}, 0.4f};
      break;
    case GroundKind::City:
      l.ground = {0.42f, 0.43f, 0.46f, 1};
      h = {{0.36f, 0.38f, 0.42f, 1}, {0.52f, 0.54f, 0.58f, 1}, {0.40f, 0.42f, 0.48f, 1}, {0.58f, 0.60f, 0.66f, 1}, {0.44f, 0.46f, 0.52f, 1}, {0.60f, 0.62f, 0.68f, 1}, 2};
      break;
    case GroundKind::Sea:
      l.ground = {0.12f, 0.34f, 0.58f, 1};
      h = {{0.22f, 0.40f, 0.30f, 1}, {0.40f, 0.54f, 0.36f, 1}, {0.30f, 0.38f, 0.40f, 1}, {0.50f, 0.54f, 0.50f, 1}, {0.36f, 0.42f, 0.48f, 1}, {0.58f, 0.62f, 0.66f, 1}, 0.7f};
      break;
    case GroundKind::Canyon:
      l.ground = {0.62f, 0.36f, 0.22f, 1};
      h = {{0.66f, 0.36f, 0.22f, 1}, {0.82f, 0.52f, 0.32f, 1}, {0.56f, 0.30f, 0.20f, 1}, {0.74f, 0.46f, 0.30f, 1}, {0.50f, 0.32f, 0.26f, 1}, {0.68f, 0.46f, 0.36f, 1}, 2};
      break;
  }
}

// The theme's colour over a look: Impossible's deep azure, Death's dusky red.
void tintForTheme(CourseLook& l, const CourseDef& course) {
  // A time given by the course itself wins over the theme's colours.
  if (course.look.time) return;
  if (course.theme == CourseTheme::Impossible) {
    l.skyTop = {0.10f, 0.30f, 0.78f, 1};
    l.skyHorizon = {0.62f, 0.80f, 0.98f, 1};
    l.fog = l.skyHorizon;
  } else if (course.theme == CourseTheme::Death) {
    l.skyTop = {0.32f, 0.12f, 0.16f, 1};
    l.skyHorizon = {0.95f, 0.55f, 0.32f, 1};
    // Death also warms the ambient sky light; the sun, the fog distances and the ground light stay
    // as setTime left them.
    l.ambientSky = {0.62f, 0.45f, 0.42f, 1};
    l.fog = l.skyHorizon;
  }
}

}  // namespace

// The order matters: the theme paints over the sky that setTime chose, and the night clouds come
// after setGround, which resets them.
CourseLook lookOf(const CourseDef& course) {
  CourseLook l;
  setTime(l, timeOf(course));
  tintForTheme(l, course);
  setGround(l, groundOf(course));
  // Dark hills under a dark sky: the horizon takes the night's light when it is built.
  if (timeOf(course) == TimeOfDay::Night) l.horizon.cloudTop = l.horizon.cloudBottom = {0.24f, 0.26f, 0.36f, 1};
  return l;
}

// Writes straight into the scene's render settings, replacing the previous look. The ground
// colour, horizon and edgeLights are not applied here; they stay in the look for whoever builds
// those parts.
void applyLook(eng::Scene& scene, const CourseLook& l) {
  eng::RenderSettings& look = scene.system<eng::RenderWorld>().settings;
  look.skyTopColor = l.skyTop;
  look.skyHorizonColor = l.skyHorizon;
  look.fogColor = l.fog;
  look.fogStart = l.fogStart;
  look.fogEnd = l.fogEnd;
  look.ambientSkyColor = l.ambientSky;
  look.ambientGroundColor = l.ambientGround;
  // A scene without an object named Sun still gets its sky, fog and ambient light, and a Sun
  // without a Light is only turned.
  if (eng::Object* sun = scene.findAny("Sun")) {
    sun->transform().setEulerAngles({l.sunPitch, l.sunYaw, 0});
    if (auto* light = sun->get<eng::Light>()) {
      light->color = l.sunColor;
      light->intensity = l.sunIntensity;
    }
  }
}

}  // namespace course
