// Speedometer. Each needle image points right from its left-middle edge, which sits on the dial's centre.
#include "bike/SpeedoMeter.h"

#include <algorithm>

#include "bike/BikeController.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/image/Texture.h"

// Draws two dials whose needles follow readings copied from the bike in the physics step. Starting
// looks the bike up and launches a routine that sets the dial ranges, then looks it up again after
// half a second. The angle methods map the stored readings onto those ranges, for both the GUI
// drawing and the field dump.
BikeController* SpeedoMeter::bikeByName() const {
  eng::Object* o = scene().find("rigid_bike");
  return o ? o->get<BikeController>() : nullptr;
}

void SpeedoMeter::start() {
  linkToBike = bikeByName();
  findCurrentBike();
}

void SpeedoMeter::findCurrentBike() {
  if (scene().find("rigid_bike")) startRoutine(SetSpeedometerSettings("sport"));
}

eng::Routine SpeedoMeter::SetSpeedometerSettings(std::string par) {
  if (par != "sport") co_return;
  topSpeed = 210;
  stopAngle = -215;
  topSpeedAngle = 0;
  topRPM = 12000;
  stopRPMAngle = -200;
  topRPMAngle = 0;
  co_await eng::WaitSeconds(0.5f);
  // This second lookup replaces the pointer found at start, so a bike that takes the name during
  // the wait is the one linked.
  linkToBike = bikeByName();
}

void SpeedoMeter::fixedUpdate() {
  // Without a live bike the last readings stay, so the needles hold their place.
  if (!linkToBike || linkToBike->isDestroyed()) return;
  speed = linkToBike->bikeSpeed;
  RPM = linkToBike->EngineRPM;
}

float SpeedoMeter::speedNeedleAngle() const {
  // A zero range, as before the settings are applied, gives 0 instead of a division by zero. At
  // 105 of 210, t is 0.5 and the needle stands at -215 + 215 * 0.5 = -107.5 degrees.
  const float t = topSpeed > 0 ? std::clamp(speed / topSpeed, 0.0f, 1.0f) : 0.0f;
  return stopAngle + (topSpeedAngle - stopAngle) * t;
}

float SpeedoMeter::rpmNeedleAngle() const {
  const float t = topRPM > 0 ? std::clamp(RPM / topRPM, 0.0f, 1.0f) : 0.0f;
  return stopRPMAngle + (topRPMAngle - stopRPMAngle) * t;
}

void SpeedoMeter::onGUI() {
  using eng::Gui;
  if (!GUIDashboard || !dashboardArrow || !chronoTex) return;
  const float W = float(Gui::screenWidth()), H = float(Gui::screenHeight());
  // The GUI colour carries over from whatever drew before; the dials show in their own colours.
  const eng::Vec4 tint = Gui::color();
  Gui::setColor({1, 1, 1, 1});
  const int dw = GUIDashboard->width(), dh = GUIDashboard->height();
  const int nw = dashboardArrow->width(), nh = dashboardArrow->height();
  Gui::drawTexture({0.85f * W, 0.8f * H, float(dw / 2), float(dh / 2)}, GUIDashboard);
  // The dial is drawn at half its texture size, so its centre lies a quarter of that size from the
  // corner.
  const eng::Vec2 p{0.85f * W + float(dw / 4), 0.8f * H + float(dh / 4)};
  eng::Mat4 saved = Gui::matrix();
  Gui::rotateAroundPivot(speedNeedleAngle(), p);
  Gui::drawTexture({p.x, p.y - float(nh / 4), float(nw / 2), float(nh / 2)}, dashboardArrow);
  // Without this the second dial would be drawn turned by the speed needle's rotation.
  Gui::setMatrix(saved);

  const int cw = chronoTex->width(), ch = chronoTex->height();
  Gui::drawTexture({0.7f * W, 0.7f * H, float(cw) / 1.5f, float(ch) / 1.5f}, chronoTex);
  // At a scale of 1 / 1.5 the half size is a third of the texture.
  const eng::Vec2 q{0.7f * W + float(cw / 3), 0.7f * H + float(ch / 3)};
  saved = Gui::matrix();
  Gui::rotateAroundPivot(rpmNeedleAngle(), q);
  Gui::drawTexture({q.x, q.y - float(nh / 3), float(nw) / 1.5f, float(nh) / 1.5f}, dashboardArrow);
  Gui::setMatrix(saved);
  Gui::setColor(tint);
}

void SpeedoMeter::dumpFields(eng::JsonWriter& j) const {
  j.field("speed", double(speed)).field("RPM", double(RPM));
  j.field("speedNeedle", double(speedNeedleAngle())).field("rpmNeedle", double(rpmNeedleAngle()));
}
