// Per-frame rotator: a fixed step each frame, whatever the frame time or the time scale.
#include "level/RotataionFlag.h"

#include "engine/core/Transform.h"

void RotataionFlag::update() { transform().rotate({0, -2, 0}); }
