// A soft dark ellipse on the ground under a vehicle or prop: a cheap stand-in for a real shadow.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

/// Drawn flat (in the world's xz plane) at the object's position, turned with its heading. Put it on a
/// child placed where the ground is, and hide that child when the vehicle leaves the ground.
class BlobShadow : public Component {
 public:
  std::string_view typeName() const override { return "BlobShadow"; }
  std::unique_ptr<Component> clone() const override;

  /// Width (x) and length (z) in metres.
  Vec2 size{1.6f, 3.2f};
  float opacity = 0.45f;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
