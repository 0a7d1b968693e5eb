// While progress cannot be saved, a red strip near the top edge says so on every screen, over
// everything else; it takes no input and goes away once a save succeeds.
#pragma once

#include <string>

#include "engine/core/EngineModule.h"

namespace eng {
class Renderer;
enum class SaveTrouble;
}

class SaveTroubleNotice : public eng::EngineModule {
 public:
  explicit SaveTroubleNotice(eng::Engine& engine);
  /// The text shown now; empty while saving works.
  std::string text() const;
  static std::string textFor(eng::SaveTrouble trouble, int error);

 private:
  void draw(eng::Renderer& renderer);
};
