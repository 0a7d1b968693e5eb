#include "packages/cars/CarSpeedReadout.h"

#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "packages/cars/CarController.h"

namespace cars {

void CarSpeedReadout::update() {
  if (!text) return;
  for (CarController* c : cars) {
    if (!c || !c->object().activeInHierarchy()) continue;
    // Reversing shows the speed too; the sign would only flicker round a standstill.
    text->text = std::to_string(int(std::lround(std::abs(c->speedKmh()))));
    return;
  }
}

}  // namespace cars
