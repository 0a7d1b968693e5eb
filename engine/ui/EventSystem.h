// Routes this frame's pointer presses, drags and releases (mouse and fingers) to the UI: each press goes
// to the topmost UI object under the pointer, and that pointer's drags and release follow it.
#pragma once

#include <map>
#include <string>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class Object;
class Scene;
class Button;
class Camera;

class EventSystem : public EngineModule {
 public:
  using EngineModule::EngineModule;

  /// Runs right after input is polled, before any behaviour's frame call.
  void beginFrame() override;
  void sceneUnloading(Scene&) override { pointers_.clear(); }

  /// The topmost UI object under a screen point in the current scene, laid out now; null when none.
  Object* objectUnder(Vec2 screen);
  /// Whether a pointer is held on a UI object.
  bool isPointerOverUi(int pointerId) const { return pointers_.count(pointerId) != 0; }
  /// A press and release of a button, as a quick tap on it would give; false when it is inactive or
  /// not interactable.
  static bool tap(Button& button);

 private:
  struct Pointer {
    unsigned receiver = 0;
    bool hasReceiver = false;
    Vec2 pressPosition{0}, lastPosition{0};
    const Camera* camera = nullptr;
    unsigned pressedObject = 0;
    std::string pressedName;
  };
  void press(Scene& scene, int id, Vec2 position);
  void drag(Scene& scene, int id, Vec2 position);
  void release(Scene& scene, int id, Vec2 position);
  /// The event data of a pointer's drag or release: where it is now and what lies under it.
  PointerEventData followUp(Scene& scene, int id, const Pointer& p, Object& receiver, Vec2 position);
  std::map<int, Pointer> pointers_;
};

}  // namespace eng
