// Position, rotation and scale of a scene object relative to its parent, with world-space views.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Object;

/// Told when a watched transform changes in the world: it or an ancestor moved, turned or was scaled,
/// or its chain of parents changed. Lets a service that mirrors objects (the physics world's static
/// colliders) do nothing for those that stand still.
class TransformWatcher {
 public:
  virtual void transformChanged(Object& object, bool reparented) = 0;

 protected:
  ~TransformWatcher() = default;
};

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    changed();
  }
  void setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    changed();
  }
  void setLocalScale(const Vec3& s) {
    localScale_ = s;
    changed();
  }
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  /// World scale, ignoring the skew that rotated non-uniform parents would add.
  Vec3 lossyScale() const;
  /// Moves the object (and so its children) to a world position.
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);
  void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  /// Rotates a direction, ignoring scale.
  Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

  /// Turns so that forward points at target, keeping up as close to worldUp as it can.
  void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
  /// Rotates by Euler angles in degrees about the object's own axes.
  void rotate(const Vec3& eulerDegrees) { setLocalRotation(localRotation_ * quatFromEuler(eulerDegrees)); }
  /// Rotates by an angle in degrees about an axis of the object's own frame.
  void rotateAround(const Vec3& localAxis, float degrees);
  void translate(const Vec3& world) { setPosition(position() + world); }

  Object& object() const { return owner_; }

  /// Calls watcher whenever this transform changes in the world (an ancestor's change included) until
  /// removed; a watcher added twice is called twice. Costs nothing to transforms with no watcher below.
  void addWatcher(TransformWatcher* watcher);
  void removeWatcher(TransformWatcher* watcher);
  std::size_t watcherCount() const { return watchers_.size(); }

 private:
  friend class Object;
  friend class Scene;
  const Transform* parentTransform() const;
  void changed() {
    if (watchedBelow_) notify(false);
  }
  void notify(bool reparented);
  /// Keeps a world pose under a new parent without telling the watchers (the re-parenting tells them once).
  void keepWorldPose(const Vec3& position, const Quat& rotation);
  /// The object is leaving parent (or joining it, with sign +1): its watchers stop (start) counting there.
  void countWatchersAbove(const Object* parent, int sign);
  Object& owner_;
  std::vector<TransformWatcher*> watchers_;
  std::uint32_t watchedBelow_ = 0;  // watchers on this transform and on its descendants
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};
};

}  // namespace eng
