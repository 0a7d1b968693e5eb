// A scene's UI: its canvases, the laid-out list of graphics in drawing order, and hit-testing.
#pragma once

#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/ui/UiLayout.h"

namespace eng {

class Canvas;
class Graphic;
class Object;

class UiWorld : public SceneSystem {
 public:
  using SceneSystem::SceneSystem;

  struct Item {
    Graphic* graphic;
    Object* object;
    /// Index into views().
    int view;
    UiPlacement placement;
    /// Where it is drawn: the placement with pressed-button squeezes applied.
    Mat4 drawMatrix;
    /// The colour it is drawn with: its own, times button and slider state tints.
    Vec4 color;
  };

  void add(Canvas& c);
  void remove(Canvas& c);
  const std::vector<Canvas*>& canvases() const { return canvases_; }

  /// Lays out every root canvas for a screen of this size: fills items() in drawing order.
  void layout(Vec2 screen);
  const std::vector<Item>& items() const { return items_; }
  const std::vector<CanvasView>& views() const { return views_; }
  /// The topmost graphic under a screen point that takes presses (from the last layout), or null.
  const Item* raycast(Vec2 screen) const;

 private:
  void visit(Object& o, const UiPlacement& parent, int view, const Mat4& squeeze, const Vec4& tint, bool isRoot);
  std::vector<Canvas*> canvases_;
  std::vector<Item> items_;
  std::vector<CanvasView> views_;
};

}  // namespace eng
