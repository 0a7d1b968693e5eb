// Per-frame rotator: a fixed step each frame, whatever the frame time or the time scale.
#include "level/RoatateOuter.h"

#include "engine/core/Transform.h"

void RoatateOuter::update() { transform().rotate({0, 0, speed}); }
