// Nitro pickup.
#include "level/nos.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

bool nos::NOS = false;
bool nos::NOSBACK = false;

std::unique_ptr<eng::Component> nos::clone() const {
  auto c = std::make_unique<nos>();
  c->Max = Max;
  c->Min = Min;
  c->t = t;
  return c;
}

void nos::awake() {
  // Pickups wake with their level at scene start: a widening left running by the previous scene ends here
  // rather than carrying on with a camera that never saw the pickup.
  NOS = false;
}

void nos::onTriggerEnter(eng::Collider& other) {
  eng::Object* hit = &other.object();
  if (!hit->parent()) return;  // a collider on a vehicle's root object is not the vehicle's body
  eng::Object* root = hit;
  while (root->parent()) root = root->parent();
  eng::logInfo("Nos :" + root->name());
  if (!root->compareTag("Player")) return;
  // A car's body sits on its root; the bike's rides on a child ("rigid_bike"), the one the collider moves with.
  eng::Rigidbody* body = root->get<eng::Rigidbody>();
  if (!body) body = other.attachedRigidbody();
  if (body)
    body->addForce(transform().forward() * 30000.0f * engine().time().deltaTime(), eng::ForceMode::Acceleration);
  NOS = true;
  NOSDESTROY();
  eng::logInfo("Nos");
}

void nos::NOSDESTROY() {
  if (auto* sprite = object().get<eng::SpriteRenderer>()) sprite->setEnabled(false);
}

void nos::update() {
  if (!NOS) return;
  eng::Camera* cam = eng::Camera::main(scene());
  if (!cam) return;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(cam->fieldOfView));
  eng::logInfo(std::string("NOS :") + buf);
  const float fov = cam->fieldOfView;
  cam->fieldOfView = fov + (float(Max) - fov) * std::clamp(t, 0.0f, 1.0f);
  t += engine().time().deltaTime() * 0.1f;
  if (cam->fieldOfView >= float(Max)) {
    NOS = false;
    cam->fieldOfView = 60;
  }
}

void nos::bind(eng::Bindings& b) { b.op("NOSDESTROY", &nos::NOSDESTROY); }

void nos::dumpFields(eng::JsonWriter& j) const { j.field("t", double(t)).field("NOS", NOS); }
