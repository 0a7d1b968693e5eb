// Simple solids built from their definitions.
#include "engine/render/BasicShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/MeshBuilder.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;

/// A surface of revolution about the x axis from a profile of (x, radius) points; normals from the profile.
void lathe(MeshBuilder& b, const std::vector<Vec2>& profile, int segments, float vStart, float vSpan) {
  const std::size_t n = profile.size();
  if (n < 2) return;
  const std::uint32_t base = b.next();
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * float(s) / float(segments);
    const float c = std::cos(a), sn = std::sin(a);
    for (std::size_t i = 0; i < n; ++i) {
      // Profile tangent, then its normal turned outward (away from the axis for a forward profile).
      const Vec2 prev = profile[i == 0 ? 0 : i - 1], next = profile[i + 1 < n ? i + 1 : n - 1];
      Vec2 t = next - prev;
      const float len = glm::length(t);
      t = len > 0 ? t / len : Vec2(1, 0);
      const Vec2 pn(-t.y, t.x);  // (axial, radial)
      const Vec2 p = profile[i];
      b.vertex({p.x, p.y * c, p.y * sn}, glm::normalize(Vec3(pn.x, pn.y * c, pn.y * sn)),
               {float(s) / float(segments), vStart + vSpan * float(i) / float(n - 1)});
    }
  }
  const std::uint32_t cols = std::uint32_t(n);
  for (int s = 0; s < segments; ++s)
    for (std::uint32_t i = 0; i + 1 < cols; ++i) {
      const std::uint32_t a = base + std::uint32_t(s) * cols + i, d = a + cols;
      b.quad(a, d, d + 1, a + 1);
    }
}
}  // namespace

std::shared_ptr<Mesh> makeBox(const BoxDef& def) {
  MeshBuilder b;
  const Vec3 h = def.size * 0.5f;
  // Each face by its outward normal and the direction that is up for someone looking at it.
  const std::pair<Vec3, Vec3> faces[6] = {{{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                                          {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}}};
  for (const auto& [n, up] : faces) {
    const Vec3 right = glm::cross(n, up);  // the viewer's right in our left-handed axes
    const Vec3 c = n * h, u = right * h, v = up * h;
    const Vec2 uvMax = def.worldUvs ? Vec2(2 * glm::length(u), 2 * glm::length(v)) : Vec2(1, 1);
    b.quadFace(c - u - v, c - u + v, c + u + v, c + u - v, uvMax);
  }
  return b.finish("Box");
}

std::shared_ptr<Mesh> makeQuad(const QuadDef& def) {
  MeshBuilder b;
  const float x = def.size.x * 0.5f, y = def.size.y * 0.5f;
  // Seen from -z, +x is on the right.
  b.quadFace({-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0});
  return b.finish("Quad");
}

std::shared_ptr<Mesh> makeSphere(const SphereDef& def) {
  MeshBuilder b;
  const int seg = std::max(def.segments, 3), rings = std::max(def.rings, 2);
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * float(r) / float(rings);  // from the top
    for (int s = 0; s <= seg; ++s) {
      const float theta = 2 * kPi * float(s) / float(seg);
      const Vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
      b.vertex(n * def.radius, n, {1 - float(s) / float(seg), 1 - float(r) / float(rings)});
    }
  }
  const std::uint32_t cols = std::uint32_t(seg + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < seg; ++s) {
      const std::uint32_t a = std::uint32_t(r) * cols + std::uint32_t(s), c = a + cols;
      // Rows at the poles are fans: their other half would have no area.
      if (r != rings - 1) b.triangle(a, c, c + 1);
      if (r != 0) b.triangle(a, c + 1, a + 1);
    }
  return b.finish("Sphere");
}

std::shared_ptr<Mesh> makeCapsule(const CapsuleDef& def) {
  MeshBuilder b;
  const int seg = std::max(def.segments, 3), rings = std::max(def.rings, 2);
  const float r = def.radius, half = std::max(def.height * 0.5f - r, 0.0f);
  // Rows from the top pole to the bottom pole; the two middle rows bound the straight part.
  std::vector<std::pair<float, float>> rows;  // (phi, y offset)
  for (int i = 0; i <= rings; ++i) rows.push_back({0.5f * kPi * float(i) / float(rings), half});
  for (int i = 0; i <= rings; ++i) rows.push_back({0.5f * kPi + 0.5f * kPi * float(i) / float(rings), -half});
  const float total = def.height > 0 ? def.height : 1;
  for (const auto& [phi, offset] : rows) {
    for (int s = 0; s <= seg; ++s) {
      const float theta = 2 * kPi * float(s) / float(seg);
      const Vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
      const Vec3 p = n * r + Vec3(0, offset, 0);
      b.vertex(p, n, {1 - float(s) / float(seg), p.y / total + 0.5f});
    }
  }
  const std::uint32_t cols = std::uint32_t(seg + 1);
  for (std::size_t row = 0; row + 1 < rows.size(); ++row) {
    // The rows at the poles are fans: their other half would have no area.
    for (int s = 0; s < seg; ++s) {
      const std::uint32_t a = std::uint32_t(row) * cols + std::uint32_t(s), c = a + cols;
      if (row + 2 != rows.size()) b.triangle(a, c, c + 1);
      if (row != 0) b.triangle(a, c + 1, a + 1);
    }
  }
  return b.finish("Capsule");
}

std::shared_ptr<Mesh> makeCylinder(const CylinderDef& def) {
  MeshBuilder b;
  const int seg = std::max(def.segments, 3);
  const float r = def.radius, h = def.height * 0.5f;
  for (int s = 0; s <= seg; ++s) {
    const float a = 2 * kPi * float(s) / float(seg);
    const Vec3 n(std::sin(a), 0, std::cos(a));
    b.vertex(n * r + Vec3(0, -h, 0), n, {1 - float(s) / float(seg), 0});
    b.vertex(n * r + Vec3(0, h, 0), n, {1 - float(s) / float(seg), 1});
  }
  for (int s = 0; s < seg; ++s) {
    const std::uint32_t a = std::uint32_t(s) * 2;
    b.quad(a, a + 2, a + 3, a + 1);
  }
  if (def.caps) {
    for (int side = 0; side < 2; ++side) {
      const float y = side ? h : -h;
      const Vec3 n(0, side ? 1.0f : -1.0f, 0);
      const std::uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
      for (int s = 0; s <= seg; ++s) {
        const float a = 2 * kPi * float(s) / float(seg);
        b.vertex({std::sin(a) * r, y, std::cos(a) * r}, n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
      }
      for (int s = 0; s < seg; ++s) {
        const std::uint32_t a = centre + 1 + std::uint32_t(s);
        if (side) b.triangle(centre, a, a + 1);
        else b.triangle(centre, a + 1, a);
      }
    }
  }
  return b.finish("Cylinder");
}

std::shared_ptr<Mesh> makeWheel(const WheelDef& def) {
  MeshBuilder b;
  const int seg = std::max(def.segments, 6);
  const float R = def.radius, w = def.width * 0.5f, rim = R * std::clamp(def.rimFraction, 0.1f, 0.95f);
  // Tyre profile from the left bead over the tread to the right bead, with rounded shoulders.
  std::vector<Vec2> tyre;
  const float shoulder = std::min(w * 0.45f, (R - rim) * 0.45f);
  tyre.push_back({-w * 0.92f, rim});
  tyre.push_back({-w, rim + (R - rim) * 0.35f});
  for (int i = 0; i <= 4; ++i) {
    const float a = 0.5f * kPi * float(i) / 4.0f;
    tyre.push_back({-w + shoulder - shoulder * std::cos(a), R - shoulder + shoulder * std::sin(a)});
  }
  for (int i = 0; i <= 4; ++i) {
    const float a = 0.5f * kPi * float(i) / 4.0f;
    tyre.push_back({w - shoulder + shoulder * std::sin(a), R - shoulder + shoulder * std::cos(a)});
  }
  tyre.push_back({w, rim + (R - rim) * 0.35f});
  tyre.push_back({w * 0.92f, rim});
  b.setColor(def.tyreColor);
  lathe(b, tyre, seg, 0, 1);
  // Rims: a slightly dished disc on each side with a raised hub.
  b.setColor(def.rimColor);
  for (int side = 0; side < 2; ++side) {
    const float sx = side ? 1.0f : -1.0f;
    const Vec3 n(sx, 0, 0);
    const float xRim = sx * w * 0.92f, xHub = sx * w * 0.75f, hub = rim * 0.28f;
    const std::uint32_t centre = b.vertex({xHub + sx * w * 0.12f, 0, 0}, n, {0.5f, 0.5f});
    const std::uint32_t ringHub = b.next();
    for (int s = 0; s <= seg; ++s) {
      const float a = 2 * kPi * float(s) / float(seg);
      b.vertex({xHub, std::cos(a) * hub, std::sin(a) * hub}, n, {0.5f, 0.5f});
    }
    const std::uint32_t ringRim = b.next();
    for (int s = 0; s <= seg; ++s) {
      const float a = 2 * kPi * float(s) / float(seg);
      const Vec3 dir(0, std::cos(a), std::sin(a));
      b.vertex({xRim, dir.y * rim, dir.z * rim}, glm::normalize(n + dir * 0.15f), {0.5f, 0.5f});
    }
    for (int s = 0; s < seg; ++s) {
      const std::uint32_t h0 = ringHub + std::uint32_t(s), r0 = ringRim + std::uint32_t(s);
      // Winding follows the side so that both discs face outward.
      if (side) {
        b.triangle(centre, h0, h0 + 1);
        b.quad(h0, r0, r0 + 1, h0 + 1);
      } else {
        b.triangle(centre, h0 + 1, h0);
        b.quad(h0, h0 + 1, r0 + 1, r0);
      }
    }
  }
  return b.finish("Wheel");
}

}  // namespace eng
