// The hold camera of the stunt zones: it only remembers the player's vehicle as its target and never
// moves the camera, so while it is the enabled camera component the view holds still.
#pragma once

#include "engine/core/Behaviour.h"

namespace eng {
class Transform;
}

class SmoothFollow1 : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "SmoothFollow1"; }

  const eng::Transform* watched() const { return target; }

 protected:
  void lateUpdate() override;

 private:
  eng::Transform* target = nullptr;
  float distance = 10;
  float height = 5;
  float rotationDamping = 0;
  float heightDamping = 0;
};
