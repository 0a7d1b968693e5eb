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
  // The video can outlive this button only by a scene change, and the service drops the call then; still,
  // the button and its target are looked up again by id rather than trusted to be there.
  const unsigned selfId = object().id();
  const unsigned targetId = target ? target->object().id() : 0;
  const std::string type = target ? std::string(target->typeName()) : std::string();
  const std::string operation = rewardOperation;
  eng::Scene* here = &scene();
  eng::Engine* eng = &engine();
  f->ShowRewardedVideo(sceneIndex, [selfId, targetId, type, operation, here, eng](ads::RewardOutcome outcome) {
    if (eng->currentScene() != here) return;
    eng::Behaviour* reward = nullptr;
    for (auto& o : here->objects()) {
      if (o->isDestroyed()) continue;
      if (o->id() == selfId)
        if (auto* self = o->get<RewardedVideoButton>()) self->playing_ = false;
      if (o->id() == targetId)
        for (auto* b : o->getAll<eng::Behaviour>())
          if (b->typeName() == type) reward = b;
    }
    if (outcome != ads::RewardOutcome::Completed) {
      eng::logInfo("reward: the video was not watched to the end; no reward");
      return;
    }
    if (reward) reward->invokeOperation(operation);
  });
}

void RewardedVideoButton::bind(eng::Bindings& b) { b.op("OnRewardButton", &RewardedVideoButton::OnRewardButton); }

}  // namespace BrindleAdSdk
