// Touch button state for the dump.
#include "packages/cars/TouchButton.h"

#include "engine/core/JsonWriter.h"

namespace cars {

void TouchButton::dumpFields(eng::JsonWriter& j) const { j.field("held", held()); }

}  // namespace cars
