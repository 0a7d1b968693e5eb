// Routine starter.
#include "gameplay/RoutineOnOpen.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

// Starts the named routine on target, logging an error with the object's name if target is unset
// or the start fails.
void RoutineOnOpen::start() {
  if (!target || !target->startRoutine(routine))
    eng::logError("RoutineOnOpen on " + object().name() + ": cannot start routine \"" + routine + "\"");
}
