// The root of a UI tree: its rectangle is the screen, scaled from a reference resolution.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Camera;

class Canvas : public Component {
 public:
  /// Overlay canvases are drawn over everything, straight in screen pixels; camera canvases stand in
  /// front of a camera at planeDistance and are seen (and pressed) through it.
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  std::string_view typeName() const override { return "Canvas"; }
  std::unique_ptr<Component> clone() const override;

  /// The layout's design size; the canvas scales it to fit the screen, matching by height.
  Vec2 referenceResolution{1280, 720};
  /// Higher orders draw on top and receive presses first.
  int sortingOrder = 0;
  /// 1 scales by the screen's height against the reference's, 0 by its width, between them a blend.
  float matchWidthOrHeight = 1;
  /// Keeps the whole reference layout on the screen: matches by height on screens at least as wide as
  /// the reference, by width on narrower ones (matchWidthOrHeight is then not used).
  bool expand = false;
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// For camera canvases; null falls back to the scene's main camera.
  Camera* worldCamera = nullptr;
  float planeDistance = 10;

  /// Screen pixels per canvas unit for a screen of this size.
  float scaleFactor(Vec2 screen) const;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
