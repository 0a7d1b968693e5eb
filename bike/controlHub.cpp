// Control hub.
#include "bike/controlHub.h"

#include "engine/core/JsonWriter.h"

// Reports the control values and puts them back to rest. Releasing clears a pending reverse
// request as well, whichever source made it, but leaves ESPMode, which its sources toggle on a
// press instead of holding.
void controlHub::dumpFields(eng::JsonWriter& j) const {
  j.field("Vertical", double(Vertical)).field("Horizontal", double(Horizontal));
  j.field("VerticalMassShift", double(VerticalMassShift)).field("HorizontalMassShift", double(HorizontalMassShift));
  j.field("ESPMode", ESPMode).field("rearBrakeOn", rearBrakeOn).field("restartBike", restartBike);
  j.field("fullRestartBike", fullRestartBike).field("reverse", reverse);
}

void controlHub::releaseAll() {
  Vertical = Horizontal = VerticalMassShift = HorizontalMassShift = 0;
  rearBrakeOn = restartBike = fullRestartBike = reverse = false;
}
