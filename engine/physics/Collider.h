// Base of the collider components: centre, trigger switch, layer, and the Bullet shape a subclass builds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PoseWatch.h"

class btCollisionShape;
class btCollisionObject;

namespace eng {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component, private TransformWatcher {
 public:
  // Out of line, so that code which never includes Bullet can still make and destroy colliders.
  Collider();
  ~Collider() override;

  /// Centre of the shape in the object's local frame (scaled with the object).
  const Vec3& center() const { return center_; }
  void setCenter(const Vec3& c);
  /// A trigger reports entered and left instead of colliding; ray casts pass through it.
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);
  /// 0..31. Ray casts filter by layer; layer 2 is left out of the default ray-cast mask.
  int layer() const { return layer_; }
  void setLayer(int layer);

  /// The rigid body this collider moves with: the nearest one on its object or an ancestor.
  Rigidbody* attachedRigidbody() const;

  /// Builds the Bullet shape at this world scale, centred on the shape's own origin (the centre is applied outside).
  virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) = 0;
  /// Volume at this scale, for sharing a body's mass among its colliders.
  virtual float volume(const Vec3& scale) const = 0;
  /// Inertia per unit mass about the mass centre, along the shape's axes.
  virtual Vec3 unitInertia(const Vec3& scale) const = 0;
  /// Where the shape's mass centre sits relative to the shape's origin.
  virtual Vec3 massCenter(const Vec3& /*scale*/) const { return Vec3(0.0f); }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  /// Subclasses call this when a size changes so that the shape is rebuilt.
  void shapeChanged();
  void copyBaseTo(Collider& to) const;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  enum class Placement { None, Static, Trigger, BodyChild, BodyTrigger, Waiting };
  Rigidbody* findBody() const;
  /// A static collider's transform tells it when it or an ancestor moved; the world places it again at
  /// its next step.
  void transformChanged(Object& object, bool reparented) override;

  Vec3 center_{0.0f};
  bool isTrigger_ = false;
  int layer_ = 0;

  // Kept by the physics world while the collider is registered.
  PhysicsWorld* world_ = nullptr;
  std::uint64_t serial_ = 0;
  Placement placement_ = Placement::None;
  Rigidbody* body_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  Vec3 shapeScale_{1.0f};
  std::unique_ptr<btCollisionObject> object_;  // own object when static or a trigger
  Pose shapePose_;                              // shape origin in the body's frame, or in the world when static
  PoseWatch watch_;                       // up to the body, for a collider riding on one
  bool staticMoved_ = false;              // a static collider waiting in the world's list of moved ones
  bool staticReparented_ = false;         // ... whose chain of parents changed (it may have a body now)
  bool occupied_ = false;                 // a static trigger in the world's list of those something is in
};

/// The layer that the default ray-cast mask leaves out.
constexpr int kIgnoreRaycastLayer = 2;
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

}  // namespace eng
