// A clickable UI button whose clicks call behaviours' operations by name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class Behaviour;

/// One click action: an operation of a behaviour, found again at click time so a destroyed target is skipped.
struct ButtonAction {
  unsigned objectId = 0;
  std::string typeName;
  std::string operation;
  std::optional<int> argument;
};

/// A press and a release on the same button while it is interactable is a click. The button's own Image
/// is tinted with the state colours; a disabled button dims everything under it.
class Button : public Component, public PointerHandler {
 public:
  std::string_view typeName() const override { return "Button"; }
  std::unique_ptr<Component> clone() const override;
  void dumpFields(JsonWriter& j) const override;

  bool interactable = true;
  /// Tints applied to the button's image in each state.
  Vec4 normalColor{1, 1, 1, 1};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  Vec4 disabledColor{0.55f, 0.55f, 0.55f, 0.8f};

  /// Adds a click action calling target's operation (with an optional integer argument).
  void onClick(Behaviour& target, std::string operation, std::optional<int> argument = std::nullopt);
  const std::vector<ButtonAction>& actions() const { return actions_; }
  /// Runs every click action in order; does nothing when not interactable or not active. False then.
  bool click();
  /// Set while a pointer holds the button down.
  bool pressed = false;
  /// Drawn this much smaller while pressed.
  float pressedScale = 0.95f;

  void onPointerDown(const PointerEventData& e) override;
  void onPointerUp(const PointerEventData& e) override;
  /// The colour the button's own image is tinted with now.
  Vec4 stateColor() const;

 private:
  std::vector<ButtonAction> actions_;
};

}  // namespace eng
