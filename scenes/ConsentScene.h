// Build index 0: the advertising consent screen on a first start, then the splash with a banner, then the
// main menu.
#pragma once

namespace eng {
class Scene;
}

void buildConsentScene(eng::Scene& scene);
