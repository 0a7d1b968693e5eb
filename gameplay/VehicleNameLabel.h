// Shows the name of the vehicle on display in the showroom.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class Text;
}

class VehicleNameLabel : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "VehicleNameLabel"; }

  eng::Text* label = nullptr;
  /// One name per vehicle, in list order.
  std::vector<std::string> names;

 protected:
  void lateUpdate() override;
};
