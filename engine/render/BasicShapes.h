// Procedural meshes of simple solids: box, quad, sphere, capsule, cylinder and wheel.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace eng {

/// Centred on the origin.
struct BoxDef {
  Vec3 size{1, 1, 1};
  /// Texture coordinates in metres (a texture tiles once a metre) instead of 0..1 on each face.
  bool worldUvs = false;
};
/// In the xy plane, centred, facing -z (towards a camera that looks along +z at it).
struct QuadDef {
  Vec2 size{1, 1};
};
struct SphereDef {
  float radius = 0.5f;
  int segments = 24;
  int rings = 16;
};
/// Along y, centred; height includes both round ends.
struct CapsuleDef {
  float radius = 0.5f;
  float height = 2;
  int segments = 20;
  int rings = 8;
};
/// Along y, centred.
struct CylinderDef {
  float radius = 0.5f;
  float height = 1;
  int segments = 24;
  bool caps = true;
};
/// A tyre with a rim, turning about the x axis, centred; tyre and rim are told apart by vertex colours.
struct WheelDef {
  float radius = 0.35f;
  float width = 0.25f;
  /// Rim radius as a fraction of the wheel radius.
  float rimFraction = 0.62f;
  int segments = 28;
  Vec4 tyreColor{0.13f, 0.13f, 0.14f, 1};
  Vec4 rimColor{0.78f, 0.8f, 0.84f, 1};
};

std::shared_ptr<Mesh> makeBox(const BoxDef& def = {});
std::shared_ptr<Mesh> makeQuad(const QuadDef& def = {});
std::shared_ptr<Mesh> makeSphere(const SphereDef& def = {});
std::shared_ptr<Mesh> makeCapsule(const CapsuleDef& def = {});
std::shared_ptr<Mesh> makeCylinder(const CylinderDef& def = {});
std::shared_ptr<Mesh> makeWheel(const WheelDef& def = {});

}  // namespace eng
