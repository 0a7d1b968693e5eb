// The menu screens' backdrop, painted by code: a dusk sky over hills with a loop, a ramp and a car in the air.
#pragma once

#include <memory>

namespace eng {
class Sprite;
}

/// Painted on first use and shared by every scene that shows it.
std::shared_ptr<eng::Sprite> menuBackdrop();
