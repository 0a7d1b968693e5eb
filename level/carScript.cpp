// Keyboard drive of two wheels.
#include "level/carScript.h"

#include "engine/core/Engine.h"
#include "engine/physics/WheelCollider.h"

// Space latches go; from then on each update writes enginePower to whichever wheels are set.
void carScript::update() {
  if (engine().input().getKeyDown(eng::Key::Space)) go = true;
  if (!go) return;
  if (wheelRR) wheelRR->motorTorque = float(enginePower);
  if (wheelRL) wheelRL->motorTorque = float(enginePower);
}
