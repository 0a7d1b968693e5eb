// Fall catcher.
#include "level/FallCatcher.h"

#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

void FallCatcher::start() {
  // The bike keeps its body on a child ("rigid_bike"); a car on its root.
  body_ = object().getInChildren<eng::Rigidbody>(true);
}

void FallCatcher::fixedUpdate() {
  if (caught_ || !body_ || !FailPanel || !boundery || !FailPanel->activeInHierarchy()) return;
  if (body_->object().transform().position().y >= boundery->transform().position().y) return;
  body_->setVelocity({0, 0, 0});
  body_->setAngularVelocity({0, 0, 0});
  body_->setIsKinematic(true);
  caught_ = true;
  eng::logInfo("fall caught below the level's bound");
}

void FallCatcher::dumpFields(eng::JsonWriter& j) const { j.field("caught", caught_); }
