// Bullet broadphase filter groups: which kinds of collision object may meet which.
#pragma once

namespace eng::collision_groups {

// Kinematic bodies get their own group (Bullet would put them with the statics), so that they meet
// static triggers; static-static and static-kinematic pairs never reach the narrowphase.
constexpr int kDynamic = 1 << 0;
constexpr int kStatic = 1 << 1;
constexpr int kKinematic = 1 << 2;
constexpr int kTrigger = 1 << 4;          // a trigger with no rigid body
constexpr int kAttachedTrigger = 1 << 5;  // a trigger that moves with a rigid body

constexpr int kDynamicMask = kDynamic | kStatic | kKinematic | kTrigger | kAttachedTrigger;
constexpr int kStaticMask = kDynamic | kAttachedTrigger;
constexpr int kKinematicMask = kDynamic | kTrigger | kAttachedTrigger;
constexpr int kTriggerMask = kDynamic | kKinematic;
constexpr int kAttachedTriggerMask = kDynamic | kStatic | kKinematic;

}  // namespace eng::collision_groups
