// Building blocks for the game's screens on top of the engine's widget builder: the game's colours,
// panels, labels, icons and buttons wired to an operation.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UiSkin.h"

namespace eng {
class Behaviour;
class Button;
class Image;
class Object;
class Scene;
class Slider;
class Text;
}  // namespace eng

namespace ui {

/// A rectangle anchored at one point of its parent (0,0 bottom-left, 1,1 top-right), in canvas units.
struct Place {
  eng::Vec2 anchor{0.5f, 0.5f};
  eng::Vec2 position{0, 0};
  eng::Vec2 size{100, 100};
};

namespace color {
inline constexpr eng::Vec4 Night{0.07f, 0.09f, 0.16f, 1};
inline constexpr eng::Vec4 Panel{0.11f, 0.15f, 0.28f, 0.95f};
inline constexpr eng::Vec4 Shade{0, 0, 0, 0.62f};
inline constexpr eng::Vec4 Orange{1.0f, 0.58f, 0.10f, 1};
inline constexpr eng::Vec4 Yellow{1.0f, 0.84f, 0.20f, 1};
inline constexpr eng::Vec4 Green{0.25f, 0.80f, 0.35f, 1};
inline constexpr eng::Vec4 Red{0.92f, 0.26f, 0.24f, 1};
inline constexpr eng::Vec4 Blue{0.22f, 0.55f, 0.98f, 1};
inline constexpr eng::Vec4 Purple{0.62f, 0.36f, 0.94f, 1};
inline constexpr eng::Vec4 Slate{0.32f, 0.38f, 0.52f, 1};
inline constexpr eng::Vec4 White{1, 1, 1, 1};
}  // namespace color

/// The screen root: a canvas over the whole screen that keeps the whole design in view on any shape.
eng::Object* canvas(eng::Scene& scene, std::string name, int sortingOrder = 0);
/// A UI object with only a rect transform.
eng::Object* node(eng::Object* parent, std::string name, const Place& place);
/// A UI object stretched over its parent.
eng::Object* fill(eng::Object* parent, std::string name);
/// A rounded, shaded panel, or a plain rectangle when rounded is false.
eng::Image* panel(eng::Object* parent, std::string name, const Place& place, eng::Vec4 color, bool rounded = true);
eng::Text* label(eng::Object* parent, std::string name, std::string text, const Place& place, float fontSize,
                 eng::Vec4 color = color::White, bool bold = true);
eng::Image* icon(eng::Object* parent, std::string name, eng::Icon which, const Place& place, eng::Vec4 color = color::White);

struct ButtonDef {
  std::string name;
  std::string caption;
  Place place;
  eng::Vec4 color = color::Orange;
  float fontSize = 34;
  /// The operation the button calls on its target, with an optional argument.
  std::string operation;
  std::optional<int> argument;
  std::optional<eng::Icon> icon;
  bool round = false;
};
/// A rounded button (caption in a child "Text", icon in "Icon") that calls target's operation when clicked.
eng::Button* button(eng::Object* parent, eng::Behaviour& target, const ButtonDef& def);

/// A progress bar without a handle.
eng::Slider* bar(eng::Object* parent, std::string name, const Place& place, float maxValue, eng::Vec4 fillColor);

/// The cash badge: a coin and a label object named labelName; returns the label.
eng::Text* cashBadge(eng::Object* parent, const std::string& labelName, const Place& place);

}  // namespace ui
