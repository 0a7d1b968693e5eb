// Where UI rectangles are: layout of rect transforms under a canvas, and screen points to local points.
#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/image/Rect.h"

namespace eng {

class Object;
class Canvas;
class Camera;
class RectTransform;

/// How a root canvas meets the screen.
struct CanvasView {
  const Canvas* canvas = nullptr;
  /// The camera a camera canvas is seen through; null for overlay canvases.
  const Camera* camera = nullptr;
  /// Canvas world space to screen pixels (with a divide by w for camera canvases).
  Mat4 worldToScreen{1.0f};
  Vec2 screen{0};
  /// Screen pixels per canvas unit.
  float scale = 1;
};

/// A laid-out rectangle: its own units with the origin at its pivot, and where those units are.
struct UiPlacement {
  Rect rect;
  /// Local units to canvas world space (screen pixels for overlay canvases, the 3D world otherwise).
  Mat4 toWorld{1.0f};
};

CanvasView canvasView(const Canvas& canvas, Vec2 screen);
UiPlacement rootPlacement(const CanvasView& view);
/// A child's rectangle inside its parent's (its RectTransform, or the whole parent when it has none),
/// moved, turned and scaled by its Transform.
UiPlacement childPlacement(const UiPlacement& parent, const Object& child);
/// The outermost enabled canvas at or above the object; null when it is not under one.
const Canvas* rootCanvasOf(const Object& object);
/// Lays out the chain from the root canvas down to the object; nullopt when it is not under a canvas.
std::optional<UiPlacement> placementOf(const Object& object, Vec2 screen, CanvasView* viewOut = nullptr);
/// A screen pixel on the rectangle's plane in its local units. Fails when the rectangle has no area
/// (zero scale), when the ray runs along its plane (turned edge-on), or when the plane is behind the
/// camera. Overlay canvases use a straight ray into the screen; camera canvases the given camera or,
/// when null, their own.
std::optional<Vec2> screenToLocal(const UiPlacement& placement, const CanvasView& view, Vec2 screen,
                                  const Camera* camera = nullptr);
/// A point of canvas world space in screen pixels.
Vec2 projectToScreen(const CanvasView& view, const Vec3& world);

/// The screen-point conversion for a rect transform as laid out now.
std::optional<Vec2> screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera);
bool rectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* camera);

}  // namespace eng
