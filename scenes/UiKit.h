// Building blocks for the game's screens: panels, labels, images and buttons with the game's look.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace eng {
class Behaviour;
class Button;
class Image;
class Object;
class Scene;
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
inline constexpr eng::Vec4 Dusk{0.13f, 0.17f, 0.30f, 1};
inline constexpr eng::Vec4 Panel{0.10f, 0.13f, 0.24f, 0.94f};
inline constexpr eng::Vec4 Shade{0, 0, 0, 0.6f};
inline constexpr eng::Vec4 Orange{1.0f, 0.55f, 0.10f, 1};
inline constexpr eng::Vec4 Yellow{1.0f, 0.82f, 0.15f, 1};
inline constexpr eng::Vec4 Green{0.22f, 0.78f, 0.36f, 1};
inline constexpr eng::Vec4 Red{0.90f, 0.24f, 0.22f, 1};
inline constexpr eng::Vec4 Blue{0.20f, 0.52f, 0.95f, 1};
inline constexpr eng::Vec4 Purple{0.58f, 0.32f, 0.90f, 1};
inline constexpr eng::Vec4 Slate{0.28f, 0.32f, 0.44f, 1};
inline constexpr eng::Vec4 White{1, 1, 1, 1};
inline constexpr eng::Vec4 Ink{0.08f, 0.08f, 0.12f, 1};
}  // namespace color

/// The screen root: a canvas over the whole screen.
eng::Object* canvas(eng::Scene& scene, std::string name, int sortingOrder = 0);
/// A UI object with only a rect transform.
eng::Object* node(eng::Scene& scene, eng::Object* parent, std::string name, const Place& place);
/// A UI object stretched over its parent.
eng::Object* fill(eng::Scene& scene, eng::Object* parent, std::string name);
/// A coloured rounded panel (or plain rectangle when rounded is false).
eng::Image* panel(eng::Scene& scene, eng::Object* parent, std::string name, const Place& place, eng::Vec4 color,
                  bool rounded = true);
eng::Text* label(eng::Scene& scene, eng::Object* parent, std::string name, std::string text, const Place& place,
                 float fontSize, eng::Vec4 color = color::White, bool bold = true);

struct ButtonDef {
  std::string name;
  std::string caption;
  Place place;
  eng::Vec4 color = color::Orange;
  float fontSize = 34;
  /// The operation the button calls on its target, with an optional argument.
  std::string operation;
  std::optional<int> argument;
};
/// A rounded button with a caption child named "Label"; it calls target's operation when clicked.
eng::Button* button(eng::Scene& scene, eng::Object* parent, eng::Behaviour& target, const ButtonDef& def);

/// The cash badge: a coin and a label object named labelName; returns the label.
eng::Text* cashBadge(eng::Scene& scene, eng::Object* parent, const std::string& labelName, const Place& place);

}  // namespace ui
