// Engine-wide hook of the physics layer: blends interpolated bodies at the start of frames without a step.
#pragma once

#include "engine/core/EngineModule.h"

namespace eng {

class PhysicsModule : public EngineModule {
 public:
  using EngineModule::EngineModule;
  /// Frames that run no physics step still move interpolated bodies on, before any behaviour reads them.
  void beginFrame() override;
};

}  // namespace eng
