// The program's scene list, in build-index order.
#pragma once

namespace eng {
class SceneRegistry;
}

/// Adds every scene of the game to the registry; the first one added is build index 0.
void registerScenes(eng::SceneRegistry& registry);
