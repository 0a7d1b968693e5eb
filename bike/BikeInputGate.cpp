// Bike input gate.
#include "bike/BikeInputGate.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Lets riding input through unless a hidden panel or an enabled countdown blocks it.
bool BikeInputGate::open() const {
  if (panel && !panel->activeInHierarchy()) return false;
  return !(countdown && countdown->enabled());
}
