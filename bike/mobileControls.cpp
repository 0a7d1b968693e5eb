// Touch sticks and buttons. A stick background's local origin is its bottom-right corner, so the formula
// below reads (0, 0) at its centre and ±1 at its edges.
#include "bike/mobileControls.h"

#include "bike/controlHub.h"
#include "engine/core/AppFacilities.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace {
// The knob is expected to be the background's first child. A null result is allowed: placeKnob
// skips it and the stick still steers.
eng::Image* firstChildImage(eng::Image* background) {
  if (!background) return nullptr;
  eng::Object* child = background->object().child(0);
  return child ? child->get<eng::Image>() : nullptr;
}
void placeKnob(eng::Image* knob, eng::Vec2 at) {
  if (auto* rt = knob ? knob->object().get<eng::RectTransform>() : nullptr) rt->anchoredPosition = at;
}
}  // namespace

void mobileControls::start() {
  ctrlHub = scene().find("gameScenario");
  outsideControls = ctrlHub ? ctrlHub->get<controlHub>() : nullptr;
  if (!outsideControls) eng::logError("mobileControls: no \"gameScenario\" with a controlHub in " + scene().name());
  joystickImg = firstChildImage(bgImgJoyRight);
  joystickImgLeft = firstChildImage(bgImgJoyLeft);
}

// Buttons are told apart by object name. Their flags stay set until onPointerUp clears the hub,
// except ESP, which toggles on the press and outlasts it. A press on a stick counts as a first
// drag, so it answers before the finger moves.
void mobileControls::onPointerDown(const eng::PointerEventData& e) {
  if (!outsideControls || !gate.open()) return;
  const std::string& name = e.pressedObjectName;
  if (name == "Stick") onDrag(e);
  if (name == "Button_X") outsideControls->rearBrakeOn = true;
  if (name == "Button_R") outsideControls->restartBike = true;
  if (name == "Button_Rf") outsideControls->fullRestartBike = true;
  if (name == "Button_E") outsideControls->ESPMode = !outsideControls->ESPMode;
  if (name == "Button_rev") outsideControls->reverse = true;
}

bool mobileControls::moveStick(eng::Image* background, eng::Image* knob, eng::Vec3& vector, const eng::PointerEventData& e) {
  auto* rt = background ? background->object().get<eng::RectTransform>() : nullptr;
  if (!rt) return false;
  const auto local = eng::screenPointToLocalPointInRectangle(*rt, e.position, e.pressEventCamera);
  // Each false return comes before any write, so stick, knob and hub keep their last values.
  if (!local) return false;
  const eng::Vec2 size = rt->size();
  if (size.x <= 0 || size.y <= 0) return false;
  const float px = local->x / size.x, py = local->y / size.y;
  // Local x runs from -width to 0 and y from 0 to height. On a 200 by 200 background the point
  // (-50, 150) gives px -0.25 and py 0.75, so the vector is (0.5, 0, 0.5) and the knob sits at
  // (50, 50).
  vector = {2 * px + 1, 0, 2 * py - 1};
  // Limits the stick to a circle: a corner reads about 0.71 on both axes, not 1.
  if (glm::length(vector) > 1) vector = glm::normalize(vector);
  placeKnob(knob, {vector.x * size.x / 2, vector.z * size.y / 2});
  return true;
}

void mobileControls::onDrag(const eng::PointerEventData& e) {
  if (!outsideControls || !gate.open()) return;
  const int half = engine().app().screenWidth() / 2;
  // The side is tested before moveStick because that call moves the knob. A drag that crosses the
  // middle leaves this stick at its last value until a release.
  if (e.position.x > float(half) && moveStick(bgImgJoyRight, joystickImg, inputVector, e)) {
    outsideControls->Vertical = inputVector.z;
    outsideControls->Horizontal = inputVector.x;
  }
  if (e.position.x < float(half) && e.position.y < kLeftStickTop && moveStick(bgImgJoyLeft, joystickImgLeft, inputVectorLeft, e)) {
    outsideControls->VerticalMassShift = inputVectorLeft.z;
    outsideControls->HorizontalMassShift = inputVectorLeft.x;
  }
}

// The event is not looked at: any release centres both sticks and clears the hub. The gate is not
// asked either, so a release counts even after it has closed.
void mobileControls::onPointerUp(const eng::PointerEventData&) {
  inputVector = inputVectorLeft = eng::Vec3(0.0f);
  placeKnob(joystickImg, {0, 0});
  placeKnob(joystickImgLeft, {0, 0});
  if (outsideControls) outsideControls->releaseAll();
}

void mobileControls::dumpFields(eng::JsonWriter& j) const {
  j.field("rightX", double(inputVector.x)).field("rightZ", double(inputVector.z));
  j.field("leftX", double(inputVectorLeft.x)).field("leftZ", double(inputVectorLeft.z));
}

// An empty event will do, since onPointerUp reads nothing from it.
void mobileControls::onDisable() { onPointerUp({}); }
