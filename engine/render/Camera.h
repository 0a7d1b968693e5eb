// A camera: what part of the scene is drawn into which part of the screen, and how screen points map
// to world rays.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/image/Rect.h"

namespace eng {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  enum class ClearFlags { Sky, SolidColor, Depth, Nothing };

  std::string_view typeName() const override { return "Camera"; }
  std::unique_ptr<Component> clone() const override;
  void dumpFields(JsonWriter& j) const override;

  /// Vertical field of view in degrees.
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  /// Cameras draw in rising depth order; later ones draw over earlier ones.
  float depth = 0;
  ClearFlags clearFlags = ClearFlags::Sky;
  Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1};
  /// The part of the screen drawn into, as fractions (0,0 bottom-left).
  Rect viewport{0, 0, 1, 1};
  bool orthographic = false;
  /// Half the view height in world units, for orthographic cameras.
  float orthographicSize = 5;

  /// The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main(Scene& scene);

  /// World to view space in OpenGL's convention (the camera looks down -z).
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;
  /// Width over height of the camera's part of the screen.
  float aspect() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix(aspect()) * viewMatrix(); }
  /// Screen pixels (origin bottom-left); z is the distance in front of the camera (negative: behind).
  Vec3 worldToScreenPoint(const Vec3& world) const;
  /// The ray from the camera through a screen pixel (origin bottom-left).
  Ray screenPointToRay(Vec2 screen) const;
  /// The world point at distance screen.z in front of the camera under a screen pixel.
  Vec3 screenToWorldPoint(const Vec3& screen) const;
  /// The camera's part of the screen in pixels.
  Rect pixelRect() const;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
