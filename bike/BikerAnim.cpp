// Rider animation. Each value eases towards the controls by fixed rates per second and is sent to the
// animator whenever it moves.
#include "bike/BikerAnim.h"

#include <algorithm>
#include <cmath>

#include "bike/BikeController.h"
#include "bike/BikeRules.h"
#include "bike/controlHub.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"

// Eases two pose values, lean and fore-and-aft weight, after the hub's controls and passes them to
// the animator as floats. The start method looks up the hub, the animator and the ridden bike;
// update then goes through control input, restart, return towards rest, crash check, look target
// and the speed-dependent layers, in that order. A crash switches off the rider's hips and puts
// out a posed ragdoll once; a restart undoes this and arms it again, with ragdollLaunched as the
// latch between the two. onAnimatorIK reads the look point that update chose last.
void BikerAnim::start() {
  ctrlHub = scene().find("gameScenario");
  outsideControls = ctrlHub ? ctrlHub->get<controlHub>() : nullptr;
  if (!outsideControls) eng::logError("BikerAnim: no \"gameScenario\" with a controlHub in " + scene().name());
  myAnimator = object().get<eng::Animator>();
  lookPoint = camPoint;
  bikeController = bikeRideOn ? bikeRideOn->get<BikeController>() : nullptr;
  if (myAnimator) myAnimator->setLayerWeight(2, 0);
}

void BikerAnim::sendLean() {
  if (myAnimator) myAnimator->setFloat("lean", bikerLeanAngle);
}
void BikerAnim::sendMoveAlong() {
  if (myAnimator) myAnimator->setFloat("moveAlong", bikerMoveAlong);
}

void BikerAnim::update() {
  // Without the joint or the hub nothing below runs, restart and crash handling included. The
  // check also covers bikerComeback, which uses the hub without testing it.
  if (!fakeCharPhysJoint || !outsideControls) return;
  const controlHub& hub = *outsideControls;
  const float dt = engine().time().deltaTime();
  transform().setLocalEulerAngles(fakeCharPhysJoint->localEulerAngles());

  if (hub.Horizontal < 0 && bikerLeanAngle > -1) {
    // The step stops at the input: at dt 0.02 a lean of 0 under full left goes to -0.16, and it
    // cannot pass -1. A lean already beyond a weaker input is set to it at once, so -0.8 under
    // -0.5 becomes -0.5.
    bikerLeanAngle = std::max(bikerLeanAngle - 8 * dt, hub.Horizontal);
    sendLean();
  }
  if (hub.Horizontal > 0 && bikerLeanAngle < 1) {
    bikerLeanAngle = std::min(bikerLeanAngle + 8 * dt, hub.Horizontal);
    sendLean();
  }
  // Throttle only holds the weight back from running ahead of it; it never pushes it forward.
  if (hub.Vertical > 0 && bikerMoveAlong < 1) {
    if (bikerMoveAlong > hub.Vertical) bikerMoveAlong = hub.Vertical;
    sendMoveAlong();
  }
  if (hub.Vertical < 0 && bikerMoveAlong > -1) {
    bikerMoveAlong = std::max(bikerMoveAlong - 3 * dt, hub.Vertical);
    sendMoveAlong();
  }
  // The rider's own weight shift works on the same lean as the steering, at 6 instead of 8 per
  // second, and its clamp is applied after the steering one.
  if (hub.HorizontalMassShift < 0 && bikerLeanAngle > -1) {
    bikerLeanAngle = std::max(bikerLeanAngle - 6 * dt, hub.HorizontalMassShift);
    sendLean();
  }
  if (hub.HorizontalMassShift > 0 && bikerLeanAngle < 1) {
    bikerLeanAngle = std::min(bikerLeanAngle + 6 * dt, hub.HorizontalMassShift);
    sendLean();
  }
  if (hub.VerticalMassShift > 0 && bikerMoveAlong < 1) {
    bikerMoveAlong += 3 * dt;
    if (bikerLeanAngle > hub.VerticalMassShift) bikerLeanAngle = hub.VerticalMassShift;
    sendMoveAlong();
  }
  if (hub.VerticalMassShift < 0 && bikerMoveAlong > -1) {
    bikerMoveAlong -= 3 * dt;
    if (bikerLeanAngle < hub.VerticalMassShift) bikerLeanAngle = hub.VerticalMassShift;
    sendMoveAlong();
  }

  // Comes before the crash check, so if the bike still counts as crashed, the cleared latch lets a
  // fresh ragdoll out in the same frame. The old copy is found by name: kRagdollCopy has to match
  // the name an instantiated ragdoll gets.
  if (hub.restartBike) {
    if (eng::Object* copy = scene().find(kRagdollCopy)) scene().destroy(copy);
    if (eng::Object* hips = object().findChild("root/Hips")) hips->setActive(true);
    ragdollLaunched = false;
  }
  bikerComeback();
  // The crashed flag is a state that can last many frames; the latch keeps the later ones from
  // putting out another ragdoll.
  if (bikeRideOn && bikeRideOn->name() == "rigid_bike" && bikeController && bikeController->crashed && !ragdollLaunched) createRagDoll();

  if (poi01 && poi01->object().activeInHierarchy() && glm::length(poi01->position() - transform().position()) < distanceToPoi) {
    lookPoint = poi01;
  } else {
    lookPoint = camPoint;
  }

  // The layer logic below needs both the bike and the animator; lean, ragdoll and look target
  // above work without the bike's controller.
  if (!bikeController || !myAnimator) return;
  const eng::Rigidbody* body = bikeController->m_body;
  const float s = body ? bike_rules::shownSpeed(glm::length(body->velocity())) : bikeController->bikeSpeed;
  float w3 = 0;
  if (s <= 15 && !bikeController->isReverseOn) {
    reverseSpeed = 0;
    myAnimator->setFloat("reverseSpeed", 0);
    const eng::Vec3 e = bikeRideOn->transform().localEulerAngles();
    // Level means within 10 degrees either side of 0, with angles counted from 0 to 360: 355
    // passes, 20 does not.
    if ((e.z <= 10 || e.z >= 350) && (e.x <= 10 || e.x >= 350)) {
      // Full weight at a standstill, falling to none at 15: a speed of 6 gives (15 - 6) / 15 =
      // 0.6.
      w3 = (15 - s) / 15;
      myAnimator->setLayerWeight(3, w3);
    }
  }
  if (s <= 15 && bikeController->isReverseOn) {
    // w3 is still 0 here, since the branch that raises it needs reverse off, so layer 3 goes out
    // as layer 2 comes in.
    myAnimator->setLayerWeight(3, w3);
    myAnimator->setLayerWeight(2, 1);
    myAnimator->setFloat("reverseSpeed", bikeController->bikeSpeed / 3);
    // The animator's speed is capped at 1 but the parameter sent above is not: a bikeSpeed of 1.5
    // gives 0.5 for both, while 6 sends 2 and sets the speed to 1.
    reverseSpeed = std::min(bikeController->bikeSpeed / 3, 1.0f);
    myAnimator->speed = reverseSpeed;
  } else if (s > 15) {
    reverseSpeed = 0;
    myAnimator->setFloat("reverseSpeed", 0);
    myAnimator->setLayerWeight(3, 0);
    myAnimator->setLayerWeight(2, 0);
    myAnimator->speed = 1;
  }
}

// Needs a valid hub, which update has checked. Each value heads back towards 0 only while both
// controls that drive it read exactly 0; from 1 that takes about a sixth of a second for lean and
// half a second for weight.
void BikerAnim::bikerComeback() {
  const controlHub& hub = *outsideControls;
  const float dt = engine().time().deltaTime();
  if (hub.Horizontal == 0 && hub.HorizontalMassShift == 0) {
    if (bikerLeanAngle > 0) {
      bikerLeanAngle -= 6 * dt;
      sendLean();
    }
    if (bikerLeanAngle < 0) {
      bikerLeanAngle += 6 * dt;
      sendLean();
    }
  }
  if (hub.Vertical == 0 && hub.VerticalMassShift == 0) {
    if (bikerMoveAlong > 0) {
      bikerMoveAlong -= 2 * dt;
      sendMoveAlong();
    }
    if (bikerMoveAlong < 0) {
      bikerMoveAlong += 2 * dt;
      sendMoveAlong();
    }
  }
}

// A hand without a target gets no weights or goal from here. The look target may be camPoint or
// poi01, depending on the distance test in update.
void BikerAnim::onAnimatorIK(eng::Animator& a, int) {
  using eng::AvatarIKGoal;
  if (IK_rightHandTarget) {
    a.setIKPositionWeight(AvatarIKGoal::RightHand, float(IK_rightWeight));
    a.setIKRotationWeight(AvatarIKGoal::RightHand, float(IK_rightWeight));
    a.setIKPosition(AvatarIKGoal::RightHand, IK_rightHandTarget->position());
    a.setIKRotation(AvatarIKGoal::RightHand, IK_rightHandTarget->rotation());
  }
  if (IK_leftHandTarget) {
    a.setIKPositionWeight(AvatarIKGoal::LeftHand, float(IK_leftWeight));
    a.setIKRotationWeight(AvatarIKGoal::LeftHand, float(IK_leftWeight));
    a.setIKPosition(AvatarIKGoal::LeftHand, IK_leftHandTarget->position());
    a.setIKRotation(AvatarIKGoal::LeftHand, IK_leftHandTarget->rotation());
  }
  if (lookPoint) a.setLookAtPosition(lookPoint->position());
  a.setLookAtWeight(0.5f);
}

void BikerAnim::createRagDoll() {
  if (ragdollLaunched || !ragDoll) return;
  std::array<eng::Quat, kBones.size()> pose{};
  // pose runs parallel to kBones: entry i is read from the rider here and written to the same path
  // in the copy below, so both loops must use the same list.
  for (std::size_t i = 0; i < kBones.size(); ++i)
    if (eng::Object* bone = object().findChild(kBones[i])) pose[i] = bone->transform().localRotation();
  // Only the hips branch is switched off, not the rider object, so update keeps running and can
  // switch it on again at a restart.
  if (eng::Object* hips = object().findChild("root/Hips")) hips->setActive(false);
  eng::Object* copy = scene().instantiate(*ragDoll, transform().position(), transform().rotation());
  for (std::size_t i = 0; i < kBones.size(); ++i)
    if (eng::Object* bone = copy->findChild(kBones[i])) bone->transform().setLocalRotation(pose[i]);
  // The template waits inactive in the scene; its copy comes to life in the rider's pose.
  copy->setActive(true);
  ragdollLaunched = true;
  // Counts up for the life of the component; a restart clears the latch but not this number.
  ++ragdollsThrown_;
}

void BikerAnim::dumpFields(eng::JsonWriter& j) const {
  j.field("lean", double(bikerLeanAngle)).field("moveAlong", double(bikerMoveAlong));
  j.field("reverseSpeed", double(reverseSpeed)).field("ragdollLaunched", ragdollLaunched);
  j.field("layer2", double(myAnimator ? myAnimator->getLayerWeight(2) : 0.0f));
  j.field("layer3", double(myAnimator ? myAnimator->getLayerWeight(3) : 0.0f));
  j.field("animatorSpeed", double(myAnimator ? myAnimator->speed : 0.0f));
}
