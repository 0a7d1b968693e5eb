// Notices when someone else moved an object: remembers the local transforms along its parent chain.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Object;

class PoseWatch {
 public:
  /// Remembers the chain from object up to, not including, stop (nullptr: up to the root).
  void snapshot(const Object& object, const Object* stop = nullptr);
  /// True when a local transform or a parent along the chain differs from the snapshot (stop must be the same).
  bool changed(const Object& object, const Object* stop = nullptr) const;

 private:
  struct Level {
    const Object* object;
    const Object* parent;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  std::vector<Level> levels_;
};

/// Position, rotation and scale of object relative to ancestor (nullptr: the world).
struct ChainTransform {
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1.0f};
};
ChainTransform chainTransform(const Object& object, const Object* ancestor);

}  // namespace eng
