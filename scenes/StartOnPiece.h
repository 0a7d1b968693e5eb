// A run from a chosen piece of the course: once the showroom has closed, the vehicle is set down at the
// start of that piece, facing along it.
#pragma once

#include <cstddef>

#include "engine/core/Behaviour.h"

namespace eng {
class Scene;
}
class MAPlayUI;

class StartOnPiece : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "StartOnPiece"; }
  MAPlayUI* controller = nullptr;
  std::size_t piece = 0;
  bool placed() const { return placed_; }

 protected:
  void update() override;

 private:
  bool placed_ = false;
};

void addStartOnPiece(eng::Scene& scene, MAPlayUI& controller, std::size_t piece);
