// A simulated body on a scene object: mass, velocities, drag, centre of mass, forces, kinematic motion.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PoseWatch.h"

class btRigidBody;
class btCompoundShape;

namespace eng {

class Collider;
class PhysicsWorld;
class WheelCollider;

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;
  std::string_view typeName() const override { return "Rigidbody"; }
  std::unique_ptr<Component> clone() const override;
  void dumpFields(JsonWriter& j) const override;

  /// Kilograms; values below 1e-4 are raised to it.
  float mass() const { return mass_; }
  void setMass(float mass);
  /// Metres per second, world space.
  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  /// Radians per second, world space.
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& w);
  /// Per-second coefficients: every physics step v /= 1 + drag·dt (and ω likewise) before forces apply.
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float angularDrag);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  /// Kinematic bodies follow their transform (or movePosition) and push dynamic ones; forces do nothing.
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool kinematic);
  /// Render interpolation: between physics steps the object shows a blend of the last two physics poses.
  bool interpolate() const { return interpolate_; }
  void setInterpolate(bool on) { interpolate_ = on; }
  /// Locks the rotation: torques and contacts no longer turn the body.
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool freeze);
  /// Vehicles: never put to sleep (a wheel collider sets this on its body).
  bool neverSleep() const { return neverSleep_; }
  void setNeverSleep(bool never);
  bool isSleeping() const;
  void wakeUp();

  /// Centre of mass in the object's local frame (unscaled). Moving it leaves the object where it is.
  Vec3 centerOfMass() const { return com_; }
  void setCenterOfMass(const Vec3& local);
  /// Back to the centre the colliders give.
  void resetCenterOfMass();
  Vec3 worldCenterOfMass() const;
  /// Diagonal inertia about the centre of mass along the object's axes (kg·m²); written values stay until reset.
  Vec3 inertiaTensor() const { return inertia_; }
  void setInertiaTensor(const Vec3& diagonal);
  void resetInertiaTensor();

  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
  /// A force at a world point: the force at the centre of mass plus the torque of its lever arm.
  void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

  /// The physics pose of the object (not the interpolated one the transform may show).
  Vec3 position() const;
  Quat rotation() const;
  /// Teleports: the body is placed at once, keeping its velocity; no interpolation across the jump.
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  /// Kinematic bodies: where to be after the next step, reached with the velocity that implies.
  /// On a dynamic body they teleport.
  void movePosition(const Vec3& p);
  void moveRotation(const Quat& q);

  /// Velocity of the body at a world point, including its rotation.
  Vec3 getPointVelocity(const Vec3& worldPoint) const;
  Vec3 getRelativePointVelocity(const Vec3& localPoint) const;

  const std::vector<WheelCollider*>& wheels() const { return wheels_; }
  /// The Bullet body while the component is in the world, else nullptr.
  btRigidBody* bulletBody() const { return body_.get(); }
  /// The world the body is in, else nullptr.
  PhysicsWorld* world() const { return world_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class WheelCollider;
  friend class VehicleSolver;

  struct ForceSums {
    Vec3 force{0.0f}, torque{0.0f}, impulse{0.0f}, angularImpulse{0.0f};
    bool any() const;
  };

  // World membership, driven by PhysicsWorld.
  void createBody(PhysicsWorld& world);
  void destroyBody();
  void attach(Collider& c);
  void detach(Collider& c);
  Collider* childCollider(int index) const;
  void refreshChildPose(Collider& c);
  void rebuildMassProperties();
  void applyCenterOfMass(const Vec3& com);
  void applyInertia();
  int filterGroup() const;
  int filterMask() const;
  void applyFlags();
  void readd();

  // Per-step work, driven by PhysicsWorld.
  void syncFromScene(float dt);
  void beforeStep(float dt);
  void afterStep();
  void writePose(float fraction);
  Pose objectPoseFromBullet() const;
  Pose scenePose() const;
  void teleport(const Pose& pose, bool writeTransform);
  Pose comPose(const Pose& objectPose) const;
  btTransform childTransform(const Collider& c) const;
  void cleanPairs();

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool interpolate_ = false;
  bool freezeRotation_ = false;
  bool neverSleep_ = false;
  std::optional<Vec3> customCom_;
  std::optional<Vec3> customInertia_;
  Vec3 com_{0.0f};
  Vec3 autoCom_{0.0f};
  Vec3 inertia_{0.1f};
  Vec3 autoInertia_{0.1f};
  Vec3 velocity_{0.0f};  // while out of the world
  Vec3 angularVelocity_{0.0f};
  ForceSums sums_;
  std::optional<Pose> kinematicTarget_;
  bool scriptDriven_ = false;  // kinematic and moved by movePosition rather than its transform

  PhysicsWorld* world_ = nullptr;
  std::uint64_t serial_ = 0;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> children_;  // in the compound's child order
  std::vector<Collider*> triggers_;  // triggers that move with the body
  std::vector<WheelCollider*> wheels_;
  Pose pose_;      // object pose after the last step
  Pose prevPose_;  // object pose before the last step
  Pose written_;   // what was last written to the transform
  PoseWatch watch_;
  Vec3 preStepVelocity_{0.0f};
  Vec3 preStepAngularVelocity_{0.0f};
};

}  // namespace eng
