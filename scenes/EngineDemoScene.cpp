// The engine demo scene: a spinning object with a heartbeat routine.
#include "scenes/EngineDemoScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void DemoSpinner::start() {
  eng::logInfo("demo: started");
  startRoutine("Heartbeat");
}

void DemoSpinner::update() {
  ++frames;
  transform().rotate(eng::Vec3(0, 90.0f * engine().time().deltaTime(), 0));
}

void DemoSpinner::Ping() { eng::logInfo("demo: Ping after " + std::to_string(frames) + " frames"); }

eng::Routine DemoSpinner::Heartbeat() {
  for (int beat = 1;; ++beat) {
    co_await eng::WaitSeconds(1.0f);
    eng::logInfo("demo: heartbeat " + std::to_string(beat));
  }
}

void DemoSpinner::bind(eng::Bindings& b) {
  b.op("Ping", &DemoSpinner::Ping).routine("Heartbeat", &DemoSpinner::Heartbeat);
}

void buildEngineDemoScene(eng::Scene& scene) {
  eng::Object* spinner = scene.createObject("Spinner");
  spinner->transform().setPosition({0, 1, 0});
  spinner->add<DemoSpinner>();
}
