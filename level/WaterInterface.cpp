// Water surface.
#include "level/WaterInterface.h"

#include "engine/core/Transform.h"

float WaterInterface::GetWaterHeightAtLocation(float /*x*/, float /*z*/) const { return transform().position().y; }
