/*
 * Passes the engine's frame and scene events on to the installed service if it implements
 * FrameHooks; with none installed, the cast yields null.
 */
#include "packages/ads/AdServiceModule.h"

namespace ads {

void AdServiceModule::beginFrame() {
  if (auto* hooks = dynamic_cast<FrameHooks*>(service_.get())) hooks->beginFrame();
}

void AdServiceModule::endFrame() {
  if (auto* hooks = dynamic_cast<FrameHooks*>(service_.get())) hooks->endFrame();
}

void AdServiceModule::sceneUnloading(eng::Scene&) {
  if (auto* hooks = dynamic_cast<FrameHooks*>(service_.get())) hooks->sceneUnloading();
}

}  // namespace ads
