// Holds the process's ad-mediation service: the real one in the game, a fake in tests.
#pragma once

#include <memory>

#include "engine/core/EngineModule.h"
#include "packages/ads/AdMediation.h"

namespace ads {

class AdServiceModule : public eng::EngineModule {
 public:
  using EngineModule::EngineModule;

  void install(std::unique_ptr<AdMediation> service) { service_ = std::move(service); }
  /// Null until a service is installed.
  AdMediation* service() const { return service_.get(); }

  void beginFrame() override;
  void endFrame() override;
  void sceneUnloading(eng::Scene&) override;

 private:
  std::unique_ptr<AdMediation> service_;
};

/// Per-frame work a service may need (the house service keeps its overlay in the current scene).
class FrameHooks {
 public:
  virtual ~FrameHooks() = default;
  virtual void beginFrame() {}
  virtual void endFrame() {}
  /// The current scene is about to go, with every object the service put in it.
  virtual void sceneUnloading() {}
};

}  // namespace ads
