// A small scene of the engine's own that shows the frame loop, routines, operations, the 3D renderer,
// the UI and the GUI pass at work.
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

/// A tilted banner drawn by the GUI pass, turned about its own centre.
class DemoBanner : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "DemoBanner"; }
  float degrees = -8;

 protected:
  void onGUI() override;
};

void buildEngineDemoScene(eng::Scene& scene);
