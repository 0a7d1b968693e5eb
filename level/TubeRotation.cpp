// Per-frame rotator: a fixed step each frame, whatever the frame time or the time scale.
#include "level/TubeRotation.h"

#include "engine/core/Transform.h"

void TubeRotation::update() { transform().rotate({1, 0, 0}); }
