// Per-frame rotator: a fixed step each frame, whatever the frame time or the time scale.
#include "level/TubeRotation1.h"

#include "engine/core/Transform.h"

void TubeRotation1::update() { transform().rotate({0, 0, 1}); }
