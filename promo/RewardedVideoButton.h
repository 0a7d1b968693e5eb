// The reward button's action: plays the rewarded video first and calls the reward operation on its target
// (the gameplay controller's rewardvido) only when the video was watched to the end.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace BrindleAdSdk {

class RewardedVideoButton : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "RewardedVideoButton"; }

  eng::Behaviour* target = nullptr;
  std::string rewardOperation = "rewardvido";
  int sceneIndex = 0;

  void OnRewardButton();

 protected:
  void start() override;
  void bind(eng::Bindings& b) override;

 private:
  bool playing_ = false;
};

}  // namespace BrindleAdSdk
