// A small scene of the engine's own that shows the frame loop, routines and operations at work.
#pragma once

#include "engine/core/Behaviour.h"

namespace eng {
class Scene;
}

class DemoSpinner : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "DemoSpinner"; }
  void Ping();
  int frames = 0;

 protected:
  void start() override;
  void update() override;
  void bind(eng::Bindings& b) override;

 private:
  eng::Routine Heartbeat();
};

void buildEngineDemoScene(eng::Scene& scene);
