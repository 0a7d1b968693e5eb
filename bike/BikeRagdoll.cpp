// Bike ragdoll. The bones leave their hierarchy for the copy's root before they get bodies: each body
// writes its own world pose, and a body under another body would be moved twice.
#include "bike/BikeRagdoll.h"

#include <array>

#include "bike/BikerAnim.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Object.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"

// Bones stand with their origin at the joint to the parent; limbs hang along their local -y.
const BikeRagdoll::Limb BikeRagdoll::kLimbs[11] = {
    {"root/Hips", -1, 0.16f, 0.13f, 0.34f, {0, 0.05f, 0}, 0, 0},
    {"root/Hips/Spine/Chest", 0, 0.24f, 0.15f, 0.42f, {0, 0.16f, 0}, 30, 20},
    {"root/Hips/Spine/Chest/Neck/Head", 1, 0.08f, 0.12f, 0.26f, {0, 0.1f, 0}, 40, 40},
    {"root/Hips/Spine/Chest/lShoulder/lArm", 1, 0.04f, 0.05f, 0.32f, {0, -0.14f, 0}, 80, 30},
    {"root/Hips/Spine/Chest/lShoulder/lArm/lForearm", 3, 0.03f, 0.045f, 0.32f, {0, -0.14f, 0}, 70, 20},
    {"root/Hips/Spine/Chest/rShoulder/rArm", 1, 0.04f, 0.05f, 0.32f, {0, -0.14f, 0}, 80, 30},
    {"root/Hips/Spine/Chest/rShoulder/rArm/rForearm", 5, 0.03f, 0.045f, 0.32f, {0, -0.14f, 0}, 70, 20},
    {"root/Hips/lUpperLeg", 0, 0.1f, 0.07f, 0.44f, {0, -0.2f, 0}, 70, 20},
    {"root/Hips/lUpperLeg/lLeg", 7, 0.06f, 0.055f, 0.44f, {0, -0.2f, 0}, 70, 10},
    {"root/Hips/rUpperLeg", 0, 0.1f, 0.07f, 0.44f, {0, -0.2f, 0}, 70, 20},
    {"root/Hips/rUpperLeg/rLeg", 9, 0.06f, 0.055f, 0.44f, {0, -0.2f, 0}, 70, 10},
};

// Carries over the settings but not built_, so the copy builds its own bodies in its own start.
// Both ragdolls then point at the same inheritFrom body.
std::unique_ptr<eng::Component> BikeRagdoll::clone() const {
  auto c = std::make_unique<BikeRagdoll>();
  c->inheritFrom = inheritFrom;
  c->mass = mass;
  return c;
}

void BikeRagdoll::start() {
  std::array<eng::Object*, 11> bones{};
  // Every path is looked up before any bone moves: the paths run through the original hierarchy,
  // and once the chest has left the hips, the head and arms could no longer be found below them.
  for (std::size_t i = 0; i < bones.size(); ++i) bones[i] = object().findChild(kLimbs[i].path);
  for (eng::Object* b : bones)
    if (b) b->setParent(&object(), true);
  // A missing or destroyed source gives limbs that start at rest.
  const eng::Vec3 v = inheritFrom && !inheritFrom->isDestroyed() ? inheritFrom->velocity() : eng::Vec3(0.0f);
  std::array<eng::Rigidbody*, 11> bodies{};
  for (std::size_t i = 0; i < bones.size(); ++i) {
    if (!bones[i]) continue;
    const Limb& l = kLimbs[i];
    auto* capsule = bones[i]->add<eng::CapsuleCollider>();
    capsule->setDirection(1);
    capsule->setRadius(l.radius);
    capsule->setHeight(l.length);
    capsule->setCenter(l.centre);
    bodies[i] = bones[i]->add<eng::Rigidbody>();
    // At the default 70 kg the chest's share of 0.24 makes 16.8 kg.
    bodies[i]->setMass(mass * l.share);
    bodies[i]->setDrag(0.05f);
    bodies[i]->setAngularDrag(0.8f);
    // All limbs start with one velocity, so the joints are not pulled apart in the first step.
    bodies[i]->setVelocity(v);
  }
  for (std::size_t i = 0; i < bones.size(); ++i) {
    const Limb& l = kLimbs[i];
    // The hips have no parent and stay the free root. A limb whose parent bone was not found keeps
    // its body but hangs on nothing.
    if (!bodies[i] || l.parent < 0 || !bodies[std::size_t(l.parent)]) continue;
    auto* joint = bones[i]->add<eng::CharacterJoint>();
    joint->connectedBody = bodies[std::size_t(l.parent)];
    // The twist axis runs down the limb along local -y, so twistLimit bounds the turn about its
    // length and the two swing limits bound the bend away from it.
    joint->axis = {0, -1, 0};
    joint->swingLimit1 = joint->swingLimit2 = l.swing;
    joint->twistLimit = l.twist;
    joint->tryBuild();
  }
  built_ = true;
}

void BikeRagdoll::dumpFields(eng::JsonWriter& j) const { j.field("built", built_); }
