// Bike controls switch.
#include "gameplay/BikeControlsSwitch.h"

#include "engine/core/JsonWriter.h"
#include "engine/core/Object.h"
#include "gameplay/MAPlayUI.h"

bool BikeControlsSwitch::ridingBike() const {
  if (!controller || (controller->CarSelectionPanel && controller->CarSelectionPanel->activeSelf())) return false;
  return controller->ridesBike();
}

void BikeControlsSwitch::apply(bool bike) {
  for (eng::Component* c : bikeOnly) c->setEnabled(bike);
  for (eng::Component* c : carOnly) c->setEnabled(!bike);
  // Only hidden: a car's controls show what their own set-up chose (one steering type of four).
  if (bike)
    for (eng::Object* o : carOnlyObjects) o->setActive(false);
  applied_ = bike ? 1 : 0;
}

void BikeControlsSwitch::lateUpdate() {
  const bool bike = ridingBike();
  if (applied_ != int(bike)) apply(bike);
  // The bike's panel follows the driving panel, which pause, fail and finish hide.
  if (controller && controller->bikepanel && controller->RcPanel) {
    const bool show = bike && controller->RcPanel->activeSelf();
    if (controller->bikepanel->activeSelf() != show) controller->bikepanel->setActive(show);
  }
}

void BikeControlsSwitch::dumpFields(eng::JsonWriter& j) const { j.field("ridingBike", ridingBike()); }
