// Which player course the gameplay scene plays instead of a shipped level, from which piece, and whether
// Escape goes back to the editor. Kept in an engine module so it outlives the scenes between.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/EngineModule.h"

namespace eng {
class Engine;
}

struct CustomRunChoice {
  std::filesystem::path file;
  /// The car starts on this piece's start, facing along it.
  std::size_t startPiece = 0;
  /// A test drive from the editor: Escape hands back to the editor scene.
  bool testDrive = false;
  /// The vehicle to drive; -1 keeps the one chosen in the showroom.
  int vehicle = -1;
};

/// Sets the course the next gameplay scene plays (load "GamePlay" after this).
void chooseCustomRun(eng::Engine& engine, CustomRunChoice choice);
/// The custom run in force, if any.
std::optional<CustomRunChoice> customRun(const eng::Engine& engine);
/// Back to the shipped levels.
void endCustomRun(eng::Engine& engine);

/// Marks the choice as played by the gameplay scene being built (its restarts play it again).
void customRunPlayed(eng::Engine& engine);
/// The choice, unless a shipped level has been chosen in the store since (then it is dropped): what the
/// gameplay scene plays.
std::optional<CustomRunChoice> customRunToPlay(eng::Engine& engine);

/// Holds the choice between scenes: from the choice through the gameplay scene and its restarts. Once
/// played, the first other scene ends it, so a shipped level chosen later plays as before.
class CustomRunModule : public eng::EngineModule {
 public:
  using eng::EngineModule::EngineModule;
  std::optional<CustomRunChoice> choice;
  bool played = false;

  void beginFrame() override;
  /// Drops the choice when the store's "mode" or "level_number" moved since it was made.
  void dropIfStale();

 private:
  friend void chooseCustomRun(eng::Engine&, CustomRunChoice);
  int chosenMode_ = 0, chosenLevel_ = 0;
  const eng::Scene* seen_ = nullptr;
  std::string seenName_;
};
