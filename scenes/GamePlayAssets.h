// What the gameplay scene makes by code once per process: its clips, the bike's dial faces and the
// courses read and laid out. The program queues them at start, and the title screens' frames make them
// a piece each, so the first "GamePlay" load finds them made; anything not made by then is made on
// demand.
#pragma once

namespace eng {
class Engine;
}

void prepareGamePlayAssets(eng::Engine& engine);
