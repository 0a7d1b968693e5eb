// Builds polished UI widgets from definitions: canvases, panels, texts, images, buttons and sliders with
// the skin's rounded, shaded look. Each returns the widget's object.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/TextAlign.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSkin.h"

namespace eng {

class Object;
class Scene;
class Sprite;

/// Placement shared by every definition: anchor point in the parent (0,0 bottom-left, 1,1 top-right),
/// the offset of the widget's centre from it and the size, in canvas units. stretch fills the parent
/// (minus inset on each side) instead.
struct UiPlace {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  bool stretch = false;
  float inset = 0;
};

struct CanvasDef {
  std::string name = "Canvas";
  Vec2 referenceResolution{1280, 720};
  int sortingOrder = 0;
  float matchWidthOrHeight = 1;
  /// The whole reference layout stays on screen, whatever the screen's shape.
  bool expand = false;
};

struct PanelDef {
  std::string name = "Panel";
  UiPlace place{{0.5f, 0.5f}, {0, 0}, {640, 420}};
  Vec4 color{0.10f, 0.14f, 0.24f, 0.93f};
  /// A plain rectangle instead of the rounded, shaded frame.
  bool plain = false;
  /// Whether presses stop at the panel (true) or fall through to what is behind.
  bool blocksPresses = true;
};

struct TextDef {
  std::string name = "Text";
  std::string text{};
  UiPlace place{{0.5f, 0.5f}, {0, 0}, {400, 60}};
  float fontSize = 30;
  Vec4 color{1, 1, 1, 1};
  TextAlign alignment = TextAlign::MiddleCenter;
  bool bold = true;
  /// A soft drop shadow that keeps light text readable on any background.
  bool shadow = true;
};

struct ImageDef {
  std::string name = "Image";
  /// A sprite, or one of the skin's icons when no sprite is given; neither draws a plain rectangle.
  std::shared_ptr<Sprite> sprite{};
  std::optional<Icon> icon{};
  UiPlace place{{0.5f, 0.5f}, {0, 0}, {100, 100}};
  Vec4 color{1, 1, 1, 1};
  bool preserveAspect = true;
  Image::FillMethod fillMethod = Image::FillMethod::None;
  float fillAmount = 1;
  bool raycastTarget = false;
};

struct ButtonDef {
  std::string name = "Button";
  /// Shown in a child named "Text"; empty for an icon-only button.
  std::string label{};
  /// Shown in a child named "Icon", left of the label (or centred without one).
  std::optional<Icon> icon{};
  UiPlace place{{0.5f, 0.5f}, {0, 0}, {280, 88}};
  Vec4 color{1.0f, 0.60f, 0.10f, 1};
  Vec4 textColor{1, 1, 1, 1};
  float fontSize = 32;
  /// A round button (size should be square) instead of a rounded rectangle.
  bool round = false;
  bool interactable = true;
};

struct SliderDef {
  std::string name = "Slider";
  UiPlace place{{0.5f, 0.5f}, {0, 0}, {440, 34}};
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  bool interactable = true;
  /// A knob to drag; progress bars go without.
  bool handle = true;
  Vec4 trackColor{0.06f, 0.08f, 0.14f, 0.95f};
  Vec4 fillColor{0.30f, 0.84f, 0.38f, 1};
  Vec4 handleColor{1, 1, 1, 1};
};

class UiBuilder {
 public:
  /// A root canvas that scales its reference layout to the screen.
  static Object* canvas(Scene& scene, const CanvasDef& def = {});
  static Object* panel(Object& parent, const PanelDef& def = {});
  static Object* text(Object& parent, const TextDef& def);
  static Object* image(Object& parent, const ImageDef& def);
  /// A Button on an Image (the frame), with "Icon" and "Text" children as asked.
  static Object* button(Object& parent, const ButtonDef& def);
  /// A Slider with "Background", "Fill Area/Fill" and "Handle Slide Area/Handle" children.
  static Object* slider(Object& parent, const SliderDef& def = {});
  /// An object with only a rect transform (for grouping and laying out).
  static Object* group(Object& parent, std::string name, const UiPlace& place);
  /// Sets an object's rect transform (adding one when it has none) from a placement.
  static void place(Object& object, const UiPlace& place);
};

}  // namespace eng
