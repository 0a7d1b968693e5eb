/*
 * Sets the shared sky and fog, then creates the object named "Sun", whose light the scenery bakes
 * into its colours, so this must run before the scenery is built.
 */
#include "scenes/SkyAndSun.h"

#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"

void buildSkyAndSun(eng::Scene& scene) {
  eng::RenderSettings& look = scene.system<eng::RenderWorld>().settings;
  look.skyTopColor = {0.20f, 0.42f, 0.85f, 1};
  look.skyHorizonColor = {0.78f, 0.86f, 0.96f, 1};
  look.fogColor = look.skyHorizonColor;
  look.fogStart = 250;
  look.fogEnd = 2200;
  eng::Object* sun = scene.createObject("Sun");
  sun->add<eng::Light>()->intensity = 1.05f;
  sun->transform().setEulerAngles({50, -30, 0});
}
