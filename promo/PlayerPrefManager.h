// The ad SDK's reward counters in the store ("Coins", "Diamonds", "Gems"); the Set operations add.
#pragma once

#include "engine/core/Behaviour.h"

namespace BrindleAdSdk {

class PlayerPrefManager : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "PlayerPrefManager"; }
  static PlayerPrefManager* Instance() { return instance_; }

  void SetGameCoins(int coins);
  void SetGameDiamonds(int diamond);
  void SetGameGems(int Gems);
  void SetGameReward(int coins, int diamond, int Gems);
  int GetGameCoins();
  int GetGameDiamonds();
  int GetGameGems();

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  static inline PlayerPrefManager* instance_ = nullptr;
};

}  // namespace BrindleAdSdk
