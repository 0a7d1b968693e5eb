// Camera matrices and screen conversions.
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"

namespace eng {

// Turns the camera's transform, lens settings and viewport into matrices, and uses them to map
// points between world and screen. Both directions share viewProjectionMatrix() and pixelRect(),
// so a point sent to the screen and back agrees as long as the camera and window stay the same.
// Nothing is cached: each call reads the current fields and window size. Enabling and disabling
// register the camera with RenderWorld, which also answers main().
std::unique_ptr<Component> Camera::clone() const {
  auto c = std::make_unique<Camera>();
  c->fieldOfView = fieldOfView;
  c->nearClipPlane = nearClipPlane;
  c->farClipPlane = farClipPlane;
  c->depth = depth;
  c->clearFlags = clearFlags;
  c->backgroundColor = backgroundColor;
  c->viewport = viewport;
  c->orthographic = orthographic;
  c->orthographicSize = orthographicSize;
  return c;
}

void Camera::dumpFields(JsonWriter& j) const { j.field("fieldOfView", double(fieldOfView)); }

Camera* Camera::main(Scene& scene) { return scene.system<RenderWorld>().mainCamera(); }

Mat4 Camera::viewMatrix() const {
  // Our axes are left-handed (z forward); OpenGL's view space looks down -z, so z is flipped.
  const Transform& t = transform();
  // Scale is left out, so scaling the object or its parents does not stretch the view.
  const Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspect) const {
  // Keeps near above zero and far beyond near, since the projection divides by their difference: 0
  // and 0 become 0.0001 and 0.0011.
  const float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, n, f);
  }
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)), aspect, n, f);
}

Rect Camera::pixelRect() const {
  const float w = float(engine().app().screenWidth()), h = float(engine().app().screenHeight());
  return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  // A viewport with no height, as in a minimised window, gives 1 instead of a division by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  const Rect r = pixelRect();
  const Vec4 clip = viewProjectionMatrix() * Vec4(world, 1);
  const Vec3 local = transform().inverseTransformPoint(world);
  // Points in the plane of the eye have w near 0; the tiny substitute keeps x and y finite, though
  // very large.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const Vec2 ndc(clip.x / w, clip.y / w);
  return {r.x + (ndc.x * 0.5f + 0.5f) * r.width, r.y + (ndc.y * 0.5f + 0.5f) * r.height,
          local.z * transform().lossyScale().z};
}

// Unprojects the pixel at the near and far depths and joins the two points, which works for
// perspective and orthographic alike. The origin therefore lies on the near plane, not at the
// camera.
Ray Camera::screenPointToRay(Vec2 screen) const {
  const Rect r = pixelRect();
  const Vec2 ndc(r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0, r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0);
  const Mat4 inv = glm::inverse(viewProjectionMatrix());
  Vec4 a = inv * Vec4(ndc, -1, 1), b = inv * Vec4(ndc, 1, 1);
  const Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
  Ray ray;
  ray.origin = pa;
  ray.direction = glm::normalize(pb - pa);
  return ray;
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
  const Ray ray = screenPointToRay(Vec2(screen));
  // Depth is measured along the camera's forward axis, not along the ray.
  const float along = glm::dot(ray.direction, transform().forward());
  const float nearD = glm::dot(ray.origin - transform().position(), transform().forward());
  if (std::abs(along) < 1e-9f) return ray.origin;
  // The ray starts nearD in front of the camera, so only the rest is travelled, lengthened by the
  // slant: depth 10, nearD 0.3 and along 0.5 give 19.4.
  return ray.at((screen.z - nearD) / along);
}

void Camera::onEnable() { scene().system<RenderWorld>().add(*this); }
void Camera::onDisable() { scene().system<RenderWorld>().remove(*this); }

}  // namespace eng
