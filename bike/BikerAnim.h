// The rider: the hub's controls feed the animator (lean, weight fore and aft, reverse pushing), the hands
// hold the bars, the head looks at its target; a crash drops a ragdoll copy in the rider's place.
#pragma once

#include <cstdint>

#include <array>

#include "engine/anim/AnimatorIKReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {
class Animator;
class Transform;
}  // namespace eng

class BikeController;
class controlHub;

class BikerAnim : public eng::Behaviour, public eng::AnimatorIKReceiver {
 public:
  std::string_view typeName() const override { return "BikerAnim"; }
  void dumpFields(eng::JsonWriter& j) const override;

  /// The rider's bones as paths below the rider object; the ragdoll template has the same ones.
  static constexpr std::array<const char*, 11> kBones{
      "root/Hips",
      "root/Hips/Spine/Chest",
      "root/Hips/Spine/Chest/Neck/Head",
      "root/Hips/Spine/Chest/lShoulder/lArm",
      "root/Hips/Spine/Chest/lShoulder/lArm/lForearm",
      "root/Hips/Spine/Chest/rShoulder/rArm",
      "root/Hips/Spine/Chest/rShoulder/rArm/rForearm",
      "root/Hips/lUpperLeg",
      "root/Hips/lUpperLeg/lLeg",
      "root/Hips/rUpperLeg",
      "root/Hips/rUpperLeg/rLeg",
  };
  static constexpr const char* kRagdollCopy = "char_ragDoll(Clone)";

  eng::Transform* camPoint = nullptr;
  eng::Transform* poi01 = nullptr;
  float distanceToPoi = 10;
  eng::Transform* IK_rightHandTarget = nullptr;
  eng::Transform* IK_leftHandTarget = nullptr;
  eng::Object* ragDoll = nullptr;
  eng::Transform* fakeCharPhysJoint = nullptr;
  eng::Object* bikeRideOn = nullptr;

  void bikerComeback();
  void createRagDoll();
  void onAnimatorIK(eng::Animator& animator, int layer) override;

  float lean() const { return bikerLeanAngle; }
  float moveAlong() const { return bikerMoveAlong; }
  bool ragdollOut() const { return ragdollLaunched; }
  /// How many ragdolls have been thrown off so far: a restart and a crash in one frame put out a new one.
  std::uint32_t ragdollsThrown() const { return ragdollsThrown_; }

 protected:
  void start() override;
  void update() override;

 private:
  void sendLean();
  void sendMoveAlong();

  eng::Animator* myAnimator = nullptr;
  int IK_rightWeight = 1;
  int IK_leftWeight = 1;
  float bikerLeanAngle = 0;
  float bikerMoveAlong = 0;
  float reverseSpeed = 0;
  eng::Transform* lookPoint = nullptr;
  bool ragdollLaunched = false;
  std::uint32_t ragdollsThrown_ = 0;
  BikeController* bikeController = nullptr;
  eng::Object* ctrlHub = nullptr;
  controlHub* outsideControls = nullptr;
};
