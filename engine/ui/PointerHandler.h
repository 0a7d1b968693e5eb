// What a UI pointer event tells its receiver, and the interface of components that take raw pointer
// presses, drags and releases.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace eng {

class Camera;
class Object;

struct PointerEventData {
  /// 0 for the mouse, 1 and up for fingers.
  int pointerId = 0;
  /// Screen pixels, origin bottom-left.
  Vec2 position{0};
  Vec2 pressPosition{0};
  /// Movement since this pointer's previous event.
  Vec2 delta{0};
  /// The camera of the canvas that was pressed; null for canvases drawn over the screen.
  const Camera* pressEventCamera = nullptr;
  /// The object whose handlers receive the press, drags and release.
  Object* pointerPress = nullptr;
  /// The topmost UI object under the pointer at the press, and its name.
  Object* pressedObject = nullptr;
  std::string pressedObjectName;
  /// The topmost UI object under the pointer at this event (null and "" when there is none).
  Object* currentObject = nullptr;
  std::string currentObjectName;
};

/// Implemented by components (behaviours included) that want pointer events. A press goes to the
/// nearest object, from the topmost UI object under the pointer up through its parents, that carries a
/// handler; every handler on that object gets the press, then the drags and the release of that pointer.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown(const PointerEventData&) {}
  virtual void onDrag(const PointerEventData&) {}
  virtual void onPointerUp(const PointerEventData&) {}
};

}  // namespace eng
