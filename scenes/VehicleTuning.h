// How each car of the showroom drives: its tuning, derived from its kind and its price.
#pragma once

#include "packages/cars/CarSettings.h"

/// The tuning of car k (0 to 26; the motorbike's entry has its own physics and is not asked for).
cars::CarSettings vehicleTuning(int vehicle);
