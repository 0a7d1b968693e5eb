// The editor's camera: orbits the selected piece (drag turns, the wheel or a pinch zooms, two fingers
// pan), or flies free (WASD with Q and E for down and up, drag looks). It sits on the full-screen pad
// behind the editor's panels, so a press on a panel never moves the view.
#pragma once

#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

struct EditorViewState;

class EditorCamera : public eng::Behaviour, public eng::PointerHandler {
 public:
  std::string_view typeName() const override { return "EditorCamera"; }

  /// The object holding the scene's camera.
  eng::Object* cameraObject = nullptr;
  /// Kept in the editor session, so the view survives a test drive.
  EditorViewState* state = nullptr;
  /// Set while a text field has the keyboard.
  bool keysBlocked = false;

  /// Looks at a point from the orbit (a new selection), keeping the angles.
  void focus(const eng::Vec3& point, float size);
  void setFly(bool fly);

  void onPointerDown(const eng::PointerEventData& e) override;
  void onDrag(const eng::PointerEventData& e) override;
  void onPointerUp(const eng::PointerEventData& e) override;

 protected:
  void update() override;
  void lateUpdate() override;

 private:
  void turn(eng::Vec2 pixels);
  void zoom(float factor);
  void pan(eng::Vec2 pixels);
  std::map<int, eng::Vec2> pointers_;
  eng::Vec3 goal_{0.0f};
  bool gliding_ = false;
};
