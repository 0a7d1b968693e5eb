// Tyre grip forces.
#include "level/HandleTyreGrip.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "packages/cars/CarController.h"

// Counts grounded wheels each frame and turns the result into forces in the physics step. update()
// writes tiresOnGround and airTime, and fixedUpdate() reads them to choose between grip with
// downforce and an extra downward pull.
void HandleTyreGrip::start() {
  xVel = 0;
  zVel = 0;
  controller_ = object().get<cars::CarController>();
}

void HandleTyreGrip::update() {
  const float dt = engine().time().deltaTime();
  tiresOnGround = 0;
  // Without a controller the count stays 0, so the body is treated as airborne.
  if (controller_) {
    for (bool grounded : {controller_->groundedRL, controller_->groundedFL, controller_->groundedRR, controller_->groundedFR}) {
      if (!grounded) continue;
      airTime = 0;
      ++tiresOnGround;
    }
  }
  if (tiresOnGround == 0) airTime += dt;
  if (tiresOnGround < 4) unstableTime += dt;
  else unstableTime = 0;
}

void HandleTyreGrip::fixedUpdate() {
  auto* body = object().get<eng::Rigidbody>();
  if (!body) return;
  const float step = engine().time().deltaTime();
  const eng::Vec3 local = transform().inverseTransformDirection(body->velocity());
  xVel = local.x;
  zVel = local.z;
  if (tiresOnGround >= 1 || airTime < 0.3f) {
    // The negative factor opposes the slide: xVel 2, tireGrip 1000 and a step of 0.02 give -5600
    // along right().
    body->addForce(transform().right() * xVel * (tireGrip * -140.0f) * step, eng::ForceMode::Force);
    body->addForce(transform().up() * (-std::abs(zVel) * downforce) * step, eng::ForceMode::Force);
  } else if (airTime > 0.3f) {
    // Gravity times mass is the weight, so this adds twice that.
    body->addForce(scene().system<eng::PhysicsWorld>().gravity() * body->mass() * 2.0f, eng::ForceMode::Force);
  }
}

void HandleTyreGrip::dumpFields(eng::JsonWriter& j) const {
  j.field("tiresOnGround", tiresOnGround).field("airTime", double(airTime)).field("xVel", double(xVel)).field("zVel", double(zVel));
}
