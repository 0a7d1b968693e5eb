// The small speed readout of the driving screen: the speed of whichever car of the list is out.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class Text;
}

namespace cars {

class CarController;

class CarSpeedReadout : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "CarSpeedReadout"; }

  std::vector<CarController*> cars;
  eng::Text* text = nullptr;

 protected:
  void update() override;
};

}  // namespace cars
