#include "promo/RewardedVideoButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "promo/BrindleAds.h"

namespace BrindleAdSdk {

void RewardedVideoButton::start() {
  if (BrindleAds* f = BrindleAds::Instance(engine())) f->LoadRewardedVideo(sceneIndex);
}

void RewardedVideoButton::OnRewardButton() {
  if (playing_) return;
  BrindleAds* f = requireFacade(engine(), "the rewarded video");
  if (!f) return;
  playing_ = true;
  // The video can outlive this button only by a scene change, and the service drops the call then; the
  // target is still looked up by id in case it went.
  const unsigned targetId = target ? target->object().id() : 0;
  const std::string type = target ? std::string(target->typeName()) : std::string();
  eng::Scene* here = &scene();
  eng::Engine* eng = &engine();
  f->ShowRewardedVideo(sceneIndex, [this, targetId, type, here, eng](ads::RewardOutcome outcome) {
    if (eng->currentScene() != here) return;
    playing_ = false;
    if (outcome != ads::RewardOutcome::Completed) {
      eng::logInfo("reward: the video was not watched to the end; no reward");
      return;
    }
    for (auto& o : here->objects())
      if (o->id() == targetId && !o->isDestroyed())
        for (auto* b : o->getAll<eng::Behaviour>())
          if (b->typeName() == type) {
            b->invokeOperation(rewardOperation);
            return;
          }
  });
}

void RewardedVideoButton::bind(eng::Bindings& b) { b.op("OnRewardButton", &RewardedVideoButton::OnRewardButton); }

}  // namespace BrindleAdSdk
