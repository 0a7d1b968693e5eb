// UI layout math.
#include "engine/ui/UiLayout.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// Works out where UI rectangles lie and converts between screen points and their local units. A
// view holds a canvas's scale and camera; rootPlacement turns it into the root rectangle, and
// childPlacement is applied once per level down to the wanted object. The result pairs a rectangle
// measured from its pivot with a matrix to world space, which for a canvas without a camera is
// screen pixels. The point queries at the end build this chain anew on each call and then cast a
// ray onto the rectangle's plane.
CanvasView canvasView(const Canvas& canvas, Vec2 screen) {
  CanvasView v;
  v.canvas = &canvas;
  v.screen = screen;
  v.scale = canvas.scaleFactor(screen);
  if (canvas.renderMode == Canvas::RenderMode::ScreenSpaceCamera) {
    const Camera* cam = canvas.worldCamera ? canvas.worldCamera : Camera::main(canvas.scene());
    if (cam && cam->isActiveAndEnabled()) {
      v.camera = cam;
      const Rect r = cam->pixelRect();
      // Normalised device coordinates to the camera's pixels.
      const Mat4 toPixels = glm::translate(Mat4(1.0f), Vec3(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0)) *
                            glm::scale(Mat4(1.0f), Vec3(r.width * 0.5f, r.height * 0.5f, 1));
      // The pixel mapping can come before the divide by w because its translation is multiplied by
      // w as well; projectToScreen does the divide.
      v.worldToScreen = toPixels * cam->viewProjectionMatrix();
    }
  }
  return v;
}

UiPlacement rootPlacement(const CanvasView& view) {
  UiPlacement p;
  // A 1920 by 1080 screen at scale 1.5 gives a canvas of 1280 by 720 units, with its origin in the
  // middle.
  const Vec2 size = view.screen / view.scale;
  p.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  if (!view.camera) {
    p.toWorld = glm::translate(Mat4(1.0f), Vec3(view.screen * 0.5f, 0)) * glm::scale(Mat4(1.0f), Vec3(view.scale, view.scale, 1));
    return p;
  }
  // A camera canvas fills the camera's view at planeDistance.
  const Camera& cam = *view.camera;
  const float d = view.canvas->planeDistance;
  // Height of the view at distance d: with a 60 degree field of view and d = 10 it is about 11.55
  // world units, which unit then spreads over the canvas height.
  const float height = cam.orthographic ? 2 * cam.orthographicSize : 2 * d * std::tan(glm::radians(cam.fieldOfView) * 0.5f);
  const float unit = size.y > 0 ? height / size.y : 1;
  const Transform& t = cam.transform();
  p.toWorld = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
              glm::translate(Mat4(1.0f), Vec3(0, 0, d)) * glm::scale(Mat4(1.0f), Vec3(unit, unit, unit));
  return p;
}

UiPlacement childPlacement(const UiPlacement& parent, const Object& child) {
  const RectTransform* rt = child.get<RectTransform>();
  // An object without a RectTransform fills its parent, so plain grouping objects do not disturb
  // the layout below them.
  Vec2 anchorMin(0), anchorMax(1), pivot(0.5f), anchored(0), sizeDelta(0);
  if (rt) {
    anchorMin = rt->anchorMin;
    anchorMax = rt->anchorMax;
    pivot = rt->pivot;
    anchored = rt->anchoredPosition;
    sizeDelta = rt->sizeDelta;
  }
  const Rect& pr = parent.rect;
  const Vec2 aMin = pr.min() + anchorMin * pr.size(), aMax = pr.min() + anchorMax * pr.size();
  const Vec2 size = (aMax - aMin) + sizeDelta;
  // The pivot lands at its own fraction of the anchors' span. In a centred parent 400 wide,
  // anchors 0 and 0.25 span -200..-100, so a middle pivot sits at -150 and the rectangle runs from
  // -50 to 50 around it.
  const Vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchored;
  UiPlacement p;
  p.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  const Transform& t = child.transform();
  const Vec3 lp = t.localPosition();
  // The transform's local position adds to the anchored one, and rotation and scale act around the
  // pivot, since that is the child's origin.
  p.toWorld = parent.toWorld * glm::translate(Mat4(1.0f), Vec3(pivotAt.x + lp.x, pivotAt.y + lp.y, lp.z)) *
              glm::mat4_cast(t.localRotation()) * glm::scale(Mat4(1.0f), t.localScale());
  return p;
}

// The search goes on to the top and overwrites earlier hits, so the outermost enabled canvas wins
// over nested ones.
const Canvas* rootCanvasOf(const Object& object) {
  const Canvas* root = nullptr;
  for (const Object* o = &object; o; o = o->parent())
    if (const Canvas* c = o->get<Canvas>(); c && c->enabled()) root = c;
  return root;
}

// Gives nothing, and leaves viewOut untouched, when no enabled canvas is found on the object or
// above it.
std::optional<UiPlacement> placementOf(const Object& object, Vec2 screen, CanvasView* viewOut) {
  const Canvas* canvas = rootCanvasOf(object);
  if (!canvas) return std::nullopt;
  std::vector<const Object*> chain;
  for (const Object* o = &object; o && o != &canvas->object(); o = o->parent()) chain.push_back(o);
  const CanvasView view = canvasView(*canvas, screen);
  UiPlacement p = rootPlacement(view);
  // The chain was gathered from the object upward, while each placement needs its parent's first,
  // so it is walked backwards. For the canvas object itself it is empty and the root placement is
  // returned.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = childPlacement(p, **it);
  if (viewOut) *viewOut = view;
  return p;
}

std::optional<Vec2> screenToLocal(const UiPlacement& placement, const CanvasView& view, Vec2 screen, const Camera* camera) {
  const float det = glm::determinant(placement.toWorld);
  // A matrix flattened by a zero scale has no inverse, so no local point exists.
  if (!std::isfinite(det) || std::abs(det) < 1e-12f) return std::nullopt;
  Vec3 origin, direction;
  // An overlay canvas is seen along z from infinitely far: the ray is a whole line, and its origin
  // stays on the screen plane, since one far away (z = -1e5) cost the answer its last two digits.
  const bool orthographic = !view.camera;
  if (orthographic) {
    origin = Vec3(screen, 0);
    direction = Vec3(0, 0, 1);
  } else {
    // A camera passed in replaces the view's own, but only for a canvas that has one.
    const Ray ray = (camera ? camera : view.camera)->screenPointToRay(screen);
    origin = ray.origin;
    direction = ray.direction;
  }
  const Mat4 inv = glm::inverse(placement.toWorld);
  // Points take w = 1 and directions w = 0, so the translation moves the origin but not the
  // direction.
  const Vec3 o = Vec3(inv * Vec4(origin, 1)), d = Vec3(inv * Vec4(direction, 0));
  // The ray runs along the rectangle's plane, so there is no usable crossing.
  if (std::abs(d.z) < 1e-6f * glm::length(d)) return std::nullopt;
  const float t = -o.z / d.z;
  // The plane lies behind the camera's ray. An overlay's ray counts in both directions, so a
  // negative t is valid there.
  if (t < 0 && !orthographic) return std::nullopt;
  const Vec3 p = o + d * t;
  return Vec2(p.x, p.y);
}

Vec2 projectToScreen(const CanvasView& view, const Vec3& world) {
  const Vec4 p = view.worldToScreen * Vec4(world, 1);
  if (!view.camera) return Vec2(p);
  // Keeps the divide finite for points level with the camera, where w is close to 0.
  const float w = std::abs(p.w) > 1e-9f ? p.w : 1e-9f;
  return Vec2(p) / w;
}

// The result is measured from the rectangle's pivot, the same origin that RectTransform::rect
// uses, so the two can be compared directly.
std::optional<Vec2> screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera) {
  Engine& e = rect.engine();
  const Vec2 size(float(e.app().screenWidth()), float(e.app().screenHeight()));
  CanvasView view;
  const auto placement = placementOf(rect.object(), size, &view);
  if (!placement) return std::nullopt;
  return screenToLocal(*placement, view, screen, camera);
}

bool rectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* camera) {
  Engine& e = rect.engine();
  const Vec2 size(float(e.app().screenWidth()), float(e.app().screenHeight()));
  CanvasView view;
  const auto placement = placementOf(rect.object(), size, &view);
  if (!placement) return false;
  const auto local = screenToLocal(*placement, view, screen, camera);
  // A point that cannot be converted counts as outside. The test happens in local space, so turned
  // and scaled rectangles need no special handling.
  return local && placement->rect.contains(*local);
}

}  // namespace eng
