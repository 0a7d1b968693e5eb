// Input state and axis smoothing.
#include "engine/core/Input.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Holds the current state of keys, pad and pointers, and derives from it the one-frame edges and
// two smoothed axes. Each frame, beginFrame() drops the old edges, the setters compare new reports
// with the held state to raise fresh ones, and updateAxes() moves the keyboard axes towards the
// keys now held. Analog values stay apart from the smoothing and join in getAxis().
constexpr std::string_view kNames[] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
    "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "up", "down", "left", "right", "space",
    "escape", "return", "lshift", "rshift", "f11", "f12", "f3",
    "lctrl", "rctrl", "backspace", "delete", "tab"};
// Checks the count only. The order must follow Key too, because both lookups cast between table
// index and enumerator.
static_assert(std::size(kNames) == static_cast<std::size_t>(Key::Count));
// Units per second that the smoothed axes move towards their target.
constexpr float kAxisSpeed = 3.0f;

float approach(float value, float target, float step) {
  // Reversing direction snaps to zero first, so a turn does not have to unwind the old one.
  if (target != 0 && value != 0 && (target > 0) != (value > 0)) value = 0;
  if (value < target) return std::min(target, value + step);
  if (value > target) return std::max(target, value - step);
  return value;
}
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kNames); ++i)
    if (kNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

std::string_view keyName(Key key) { return kNames[static_cast<std::size_t>(key)]; }

float Input::rawHorizontal() const {
  // Opposite directions cancel to 0, and two keys for the same direction count once.
  return float((getKey(Key::Right) || getKey(Key::D)) - (getKey(Key::Left) || getKey(Key::A)));
}
float Input::rawVertical() const {
  return float((getKey(Key::Up) || getKey(Key::W)) - (getKey(Key::Down) || getKey(Key::S)));
}

float Input::getAxis(std::string_view axis) const {
  // The sum is clamped, so 0.7 from the keys and 0.5 analog read as 1.
  if (axis == "Horizontal") return std::clamp(horizontal_ + analogHorizontal_, -1.0f, 1.0f);
  if (axis == "Vertical") return std::clamp(vertical_ + analogVertical_, -1.0f, 1.0f);
  return 0;
}

float Input::getAxisRaw(std::string_view axis) const {
  if (axis == "Horizontal") return rawHorizontal();
  if (axis == "Vertical") return rawVertical();
  return 0;
}

void Input::setAnalogAxis(std::string_view axis, float value) {
  value = std::clamp(value, -1.0f, 1.0f);
  if (axis == "Horizontal") analogHorizontal_ = value;
  if (axis == "Vertical") analogVertical_ = value;
}

void Input::setKey(Key key, bool down) {
  const std::size_t i = index(key);
  // Repeated down reports for a held key raise no new edge. A press and release within one frame
  // leaves both edges set, so the tap is still seen.
  if (down && !held_[i]) {
    down_[i] = true;
    // Remembered at the press: a quick Ctrl+Y lets go of Ctrl within the same frame.
    downWithCtrl_[i] = ctrl();
  }
  if (!down && held_[i]) up_[i] = true;
  held_[i] = down;
}

void Input::pointer(PointerEvent::Type type, int id, Vec2 position) {
  events_.push_back({type, id, position});
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; });
  if (type == PointerEvent::Type::Up) {
    if (it != touches_.end()) touches_.erase(it);
  } else if (it != touches_.end()) {
    it->position = position;
  } else if (type == PointerEvent::Type::Down) {
    // Only a Down starts a touch; a Move with an unknown id is just recorded as an event.
    touches_.push_back({id, position});
  }
}

void Input::setPadButton(PadButton b, bool down) {
  const std::size_t i = std::size_t(b);
  if (down && !pad_[i]) padDown_[i] = true;
  pad_[i] = down;
}

void Input::setPadAxis(PadAxis a, float value) {
  // A small dead zone keeps a resting stick from creeping.
  if (std::abs(value) < 0.12f) value = 0;
  padAxes_[std::size_t(a)] = std::clamp(value, -1.0f, 1.0f);
}

void Input::setPadConnected(bool connected) {
  padConnected_ = connected;
  // Otherwise a button held as the pad goes away would stay held.
  if (!connected) {
    pad_.fill(false);
    padAxes_.fill(0);
  }
}

void Input::beginFrame() {
  padDown_.fill(false);
  down_.fill(false);
  downWithCtrl_.fill(false);
  up_.fill(false);
  events_.clear();
  scroll_ = 0;
  typed_.clear();
}

void Input::updateAxes(float realSeconds) {
  // From rest to full takes a third of a second at any frame rate.
  const float step = kAxisSpeed * realSeconds;
  horizontal_ = approach(horizontal_, rawHorizontal(), step);
  vertical_ = approach(vertical_, rawVertical(), step);
}

// Held keys are let go without an up edge; tilt and the pad's connected flag are kept.
void Input::reset() {
  held_.fill(false);
  down_.fill(false);
  downWithCtrl_.fill(false);
  up_.fill(false);
  pad_.fill(false);
  padDown_.fill(false);
  padAxes_.fill(0);
  events_.clear();
  touches_.clear();
  scroll_ = 0;
  typed_.clear();
  horizontal_ = vertical_ = analogHorizontal_ = analogVertical_ = 0;
}

}  // namespace eng
