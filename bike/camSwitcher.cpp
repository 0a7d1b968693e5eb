// Chase camera. Heading and height ease towards the target at rates per second of frame time.
#include "bike/camSwitcher.h"

#include <algorithm>
#include <cmath>

#include "bike/BikeController.h"
#include "bike/controlHub.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/ClearLine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace {
// The shortest way round from one heading towards another, by a fraction.
float lerpAngle(float from, float to, float t) {
  // Folds the difference into -180 to 180. From 350 to 10 it is -340 + 540 = 200, less 180 = 20,
  // so the turn goes forward through 0. The 540 keeps the fmod argument positive for headings
  // within 0 to 360.
  const float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
  return from + d * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

void camSwitcher::start() {
  ctrlHub = scene().find("gameScenario");
  outsideControls = ctrlHub ? ctrlHub->get<controlHub>() : nullptr;
  if (!outsideControls) eng::logError("camSwitcher: no \"gameScenario\" with a controlHub in " + scene().name());
  if (backCamera) backCamera->setEnabled(true);
  if (aroundCamera) aroundCamera->setEnabled(false);
  currentCamera = backCamera;
  if (auto* body = object().get<eng::Rigidbody>()) body->setFreezeRotation(true);
  if (cameraTarget) currentTargetAngle = cameraTarget->eulerAngles().z;
}

void camSwitcher::onEnable() {
  // A camera enabled again jumps to its place instead of easing over from where it was left;
  // before start there is nothing to do.
  if (started()) snap();
}

void camSwitcher::snap() {
  if (!cameraTarget || !backCamera) return;
  place(cameraTarget->eulerAngles().y, cameraTarget->position().y + height);
}

void camSwitcher::place(float heading, float y) {
  eng::Transform& cam = backCamera->transform();
  const eng::Vec3 forward = eng::quatFromEuler({0, heading, 0}) * eng::Vec3(0, 0, 1);
  eng::Vec3 p = cameraTarget->position() - forward * dist;
  p.y = y;
  cam.setPosition(clear(p));
  cam.setRotation(eng::quatFromEuler({height * 10, heading, currentTargetAngle}));
}

eng::Vec3 camSwitcher::clear(const eng::Vec3& place) const {
  // A sphere swept from the target to the camera: what stands between (a ramp, a tube's wall) pulls the
  // camera in front of it, so it never looks out from inside the track.
  return eng::clearPoint(scene().findSystem<eng::PhysicsWorld>(), cameraTarget->position(), place, kProbeRadius,
                         bike_ ? bike_->object().get<eng::Rigidbody>() : nullptr);
}

void camSwitcher::lateUpdate() {
  if (!backCamera || !cameraTarget) return;
  if (!bike_) bike_ = cameraTarget->object().getInParent<BikeController>();
  // A crashed bike may tumble off the course: the camera holds where the crash happened rather than
  // following it down under the road.
  if (bike_ && bike_->crashed) return;
  const float dt = engine().time().deltaTime();
  backCamera->setEnabled(true);
  backCamera->object().setActive(true);
  if (aroundCamera) {
    aroundCamera->setEnabled(false);
    aroundCamera->object().setActive(false);
  }
  currentCamera = backCamera;

  float fov = backCamera->fieldOfView + (outsideControls ? outsideControls->Vertical : 0.0f) * 20 * dt;
  fov = std::clamp(fov, 50.0f, 85.0f);
  if (fov < 60) fov += 10 * dt;
  if (fov > 60) fov -= 10 * dt;
  backCamera->fieldOfView = fov;

  eng::Transform& cam = backCamera->transform();
  const float h = lerpAngle(cam.eulerAngles().y, cameraTarget->eulerAngles().y, 3 * dt);
  const float y = cam.position().y + (cameraTarget->position().y + height - cam.position().y) * std::clamp(2 * dt, 0.0f, 1.0f);

  const float z = cameraTarget->eulerAngles().z;
  if (z > 0 && z < 180) currentTargetAngle = z / 10;
  if (z > 180) currentTargetAngle = -(360 - z) / 10;
  place(h, y);
}

void camSwitcher::dumpFields(eng::JsonWriter& j) const {
  j.field("currentTargetAngle", double(currentTargetAngle));
  j.field("fieldOfView", double(backCamera ? backCamera->fieldOfView : 0.0f));
}
