// Gives every car's player_Car the viewpoint of the level being played: the "stunt_point_One" child of
// whichever level object the scene start activated.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

class player_Car;

class ActiveLevelStuntPoint : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "ActiveLevelStuntPoint"; }

  std::vector<eng::Object*> levels;
  std::vector<player_Car*> cars;

  static constexpr const char* kPointName = "stunt_point_One";

 protected:
  void start() override;
};
