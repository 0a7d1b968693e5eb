// The course editor "Editor": the course in 3D with the piece list, palette, attribute panel and the
// bars to save, check and test-drive it.
#pragma once

namespace eng {
class Scene;
}

void buildEditorScene(eng::Scene& scene);
