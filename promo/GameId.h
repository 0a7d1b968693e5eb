// Stores the app's identifier under "GameId" when created; the ad layer's shipped file names carry it.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace BrindleAdSdk {

class GameId : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "GameId"; }
  std::string gameid;

 protected:
  void awake() override;
};

}  // namespace BrindleAdSdk
