// A directional light (the sun): its colour and strength; it shines along the object's forward axis.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Light : public Component {
 public:
  std::string_view typeName() const override { return "Light"; }
  std::unique_ptr<Component> clone() const override;

  Vec4 color{1, 0.96f, 0.9f, 1};
  float intensity = 1;
  /// The direction the light travels in (world space).
  Vec3 direction() const;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
