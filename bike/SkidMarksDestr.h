// On each skid-mark decal: fades it a little every frame and removes it after a few seconds.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace eng {
class Material;
}

class SkidMarksDestr : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "SkidMarksDestr"; }
  std::unique_ptr<eng::Component> clone() const override;

  int destoryThisTime = 3;
  float alphaFade = 0.001f;

 protected:
  void start() override;
  void update() override;

 private:
  eng::Material* skidMat = nullptr;
};
