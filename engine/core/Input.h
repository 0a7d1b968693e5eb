// Keyboard state, the smoothed "Horizontal" and "Vertical" axes, and pointer/touch events for the UI layer.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class Key {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Up, Down, Left, Right, Space, Escape, Return, LShift, RShift, F11, F12, F3,
  LCtrl, RCtrl, Backspace, Delete, Tab,
  Count
};

/// Lower-case script names: letters and digits as themselves, "up", "space", "f11" and so on.
std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key key);

/// Game-pad buttons, named as on a common controller layout.
enum class PadButton { South, East, West, North, LeftShoulder, RightShoulder, Back, Start, DPadUp, DPadDown, DPadLeft, DPadRight, Count };
/// Game-pad axes: sticks in -1..1 (y up positive), triggers in 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type;
  int id;
  Vec2 position;  // pixels, origin bottom-left
};

class Input {
 public:
  bool getKey(Key key) const { return held_[index(key)]; }
  bool getKeyDown(Key key) const { return down_[index(key)]; }
  bool getKeyUp(Key key) const { return up_[index(key)]; }
  /// For an overlay that answers a key before the screens beneath it: true when the key went down this
  /// frame, and from then on this frame nobody else sees it go down.
  bool takeKeyDown(Key key) { return std::exchange(down_[index(key)], false); }
  /// "Horizontal" or "Vertical", smoothed in -1..1; 0 for any other name.
  float getAxis(std::string_view axis) const;
  /// The same axis without smoothing: -1, 0 or 1.
  float getAxisRaw(std::string_view axis) const;
  /// Game-pad or tilt values that add to the keyboard axes (clamped together to -1..1).
  void setAnalogAxis(std::string_view axis, float value);

  /// Sideways tilt of the device in -1..1 (right positive): a motion sensor, or on the desktop the
  /// mouse's place across the window.
  float tilt() const { return tilt_; }
  void setTilt(float x) { tilt_ = x < -1 ? -1 : (x > 1 ? 1 : x); }

  bool getPadButton(PadButton b) const { return pad_[std::size_t(b)]; }
  bool getPadButtonDown(PadButton b) const { return padDown_[std::size_t(b)]; }
  float getPadAxis(PadAxis a) const { return padAxes_[std::size_t(a)]; }
  bool padConnected() const { return padConnected_; }
  void setPadButton(PadButton b, bool down);
  void setPadAxis(PadAxis a, float value);
  void setPadConnected(bool connected);

  /// Pointer and touch events of this frame, in the order they happened.
  const std::vector<PointerEvent>& pointerEvents() const { return events_; }
  /// Pointers held down now, with their last position.
  struct Touch {
    int id;
    Vec2 position;
  };
  const std::vector<Touch>& touches() const { return touches_; }
  /// Mouse-wheel notches this frame (positive: away from the player).
  float scroll() const { return scroll_; }
  /// Text typed this frame (UTF-8), for name fields.
  const std::string& typedText() const { return typed_; }
  /// Either Ctrl key held.
  bool ctrl() const { return getKey(Key::LCtrl) || getKey(Key::RCtrl); }
  /// The key went down this frame while a Ctrl key was held (Ctrl+Z and the like).
  bool getShortcutDown(Key key) const { return down_[index(key)] && downWithCtrl_[index(key)]; }

  // Fed by the platform or a script, between frames.
  void setKey(Key key, bool down);
  void pointer(PointerEvent::Type type, int id, Vec2 position);
  void addScroll(float notches) { scroll_ += notches; }
  void addTypedText(std::string_view text) { typed_ += text; }
  /// Clears the per-frame edges; called at the start of every frame before new events arrive.
  void beginFrame();
  /// Moves the smoothed axes; called once per frame with the real frame time.
  void updateAxes(float realSeconds);
  /// Releases everything (focus lost, scene tests).
  void reset();

 private:
  static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
  float rawHorizontal() const;
  float rawVertical() const;
  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
  std::array<bool, kKeys> held_{};
  std::array<bool, kKeys> down_{};
  std::array<bool, kKeys> up_{};
  std::array<bool, kKeys> downWithCtrl_{};
  std::array<bool, std::size_t(PadButton::Count)> pad_{};
  std::array<bool, std::size_t(PadButton::Count)> padDown_{};
  std::array<float, std::size_t(PadAxis::Count)> padAxes_{};
  bool padConnected_ = false;
  float tilt_ = 0;
  float scroll_ = 0;
  std::string typed_;
  std::vector<PointerEvent> events_;
  std::vector<Touch> touches_;
  float horizontal_ = 0, vertical_ = 0;
  float analogHorizontal_ = 0, analogVertical_ = 0;
};

}  // namespace eng
