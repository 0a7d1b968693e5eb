// The bike's touch source on "bikepanel": a drive stick on the right half, a weight stick low on the left,
// and the buttons "Button_X", "Button_R", "Button_Rf", "Button_E" and "Button_rev".
#pragma once

#include "bike/BikeInputGate.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandler.h"

namespace eng {
class Image;
}

class controlHub;

class mobileControls : public eng::Behaviour, public eng::PointerHandler {
 public:
  std::string_view typeName() const override { return "mobileControls"; }
  void dumpFields(eng::JsonWriter& j) const override;

  eng::Image* bgImgJoyRight = nullptr;
  eng::Image* bgImgJoyLeft = nullptr;
  /// Presses count only once the run has begun (the panel itself takes no events while hidden).
  BikeInputGate gate;

  /// The weight stick only answers below this many pixels from the bottom of the screen.
  static constexpr float kLeftStickTop = 170;

  void onPointerDown(const eng::PointerEventData& e) override;
  void onDrag(const eng::PointerEventData& e) override;
  void onPointerUp(const eng::PointerEventData& e) override;

 protected:
  void start() override;
  /// A hidden panel gets no release, so hiding it lets go of everything held on it.
  void onDisable() override;

 private:
  /// Moves one stick to the pointer; false when the point cannot be placed on its background.
  bool moveStick(eng::Image* background, eng::Image* knob, eng::Vec3& vector, const eng::PointerEventData& e);

  eng::Image* joystickImg = nullptr;
  eng::Image* joystickImgLeft = nullptr;
  eng::Vec3 inputVector{0.0f};
  eng::Vec3 inputVectorLeft{0.0f};
  eng::Object* ctrlHub = nullptr;
  controlHub* outsideControls = nullptr;
};
