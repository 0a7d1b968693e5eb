// Course road geometry. Every vertex carries its colour, so one white material serves all courses.
#include "scenes/CourseRoad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace course {

using eng::Object;

Palette paletteOf(CourseTheme theme) {
  switch (theme) {
    case CourseTheme::Ramps:
      return {{0.24f, 0.25f, 0.28f, 1}, {0.55f, 0.52f, 0.48f, 1}, {0.95f, 0.45f, 0.08f, 1}, {0.96f, 0.96f, 0.96f, 1},
              {0.95f, 0.95f, 0.9f, 1},  {0.72f, 0.70f, 0.66f, 1}, {1.0f, 0.62f, 0.15f, 1},  {0.96f, 0.96f, 0.96f, 1},
              {1.0f, 0.82f, 0.1f, 1},   {0.38f, 0.62f, 0.30f, 1}, {0.1f, 0.1f, 0.1f, 1},    {1.0f, 0.8f, 0.1f, 1}};
    case CourseTheme::Impossible:
      return {{0.18f, 0.42f, 0.86f, 1}, {0.12f, 0.22f, 0.45f, 1}, {0.98f, 0.98f, 1.0f, 1},  {0.2f, 0.8f, 0.95f, 1},
              {0.98f, 0.98f, 1.0f, 1},  {0.35f, 0.38f, 0.46f, 1}, {0.25f, 0.85f, 0.95f, 1}, {0.1f, 0.3f, 0.75f, 1},
              {0.98f, 0.85f, 0.15f, 1}, {0.16f, 0.36f, 0.58f, 1}, {0.1f, 0.1f, 0.12f, 1},   {0.98f, 0.85f, 0.15f, 1}};
    case CourseTheme::Death:
      return {{0.16f, 0.15f, 0.16f, 1}, {0.35f, 0.08f, 0.07f, 1}, {0.85f, 0.1f, 0.1f, 1},   {0.08f, 0.08f, 0.08f, 1},
              {0.9f, 0.75f, 0.1f, 1},   {0.28f, 0.22f, 0.22f, 1}, {0.75f, 0.1f, 0.08f, 1},  {0.15f, 0.12f, 0.12f, 1},
              {0.95f, 0.75f, 0.1f, 1},  {0.33f, 0.18f, 0.12f, 1}, {0.1f, 0.1f, 0.1f, 1},    {1.0f, 0.72f, 0.05f, 1}};
  }
  return {};
}

const std::shared_ptr<eng::Material>& paintedMaterial() {
  // White: the colours are in the vertices, so every course piece shares one material and batches.
  static const std::shared_ptr<eng::Material> m = [] {
    auto mat = eng::Material::create("Standard", {1, 1, 1, 1});
    mat->setSmoothness(0.15f);
    return mat;
  }();
  return m;
}

void Stretch::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward, const Vec4& color, bool solid) {
  visual.setColor(color);
  visual.orientedQuad(a, b, c, d, outward, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  any = true;
  if (!solid) return;
  Vec3 n;
  Vec3 bb = b, dd = d;
  if (eng::MeshBuilder::facesAway(a, b, d, outward, n)) std::swap(bb, dd);
  const auto i = std::uint32_t(colliderVertices.size());
  colliderVertices.insert(colliderVertices.end(), {a, bb, c, dd});
  colliderIndices.insert(colliderIndices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void Stretch::column(const Vec3& top, float bottomY, float half, const Vec4& color) {
  const Vec3 b(top.x, bottomY, top.z);
  const Vec3 dx(half, 0, 0), dz(0, 0, half);
  quad(b - dx - dz, b + dx - dz, top + dx - dz, top - dx - dz, {0, 0, -1}, color, false);
  quad(b + dx - dz, b + dx + dz, top + dx + dz, top + dx - dz, {1, 0, 0}, color, false);
  quad(b + dx + dz, b - dx + dz, top - dx + dz, top + dx + dz, {0, 0, 1}, color, false);
  quad(b - dx + dz, b - dx - dz, top - dx - dz, top - dx + dz, {-1, 0, 0}, color, false);
}


void flushStretch(eng::Scene& scene, Object& parent, Stretch& s, int index) {
  if (!s.any) return;
  Object* o = scene.createObject("Stretch" + std::to_string(index), &parent);
  // Filled while inactive, so that the collider is made once, with its triangles.
  o->setActive(false);
  o->add<eng::MeshFilter>(s.visual.finish("CourseStretch"));
  o->add<eng::MeshRenderer>(paintedMaterial(), true);
  if (!s.colliderIndices.empty()) o->add<eng::MeshCollider>()->setMesh(std::move(s.colliderVertices), std::move(s.colliderIndices));
  o->setActive(true);
  s = Stretch{};
}

bool isRoadLike(Surface s) {
  return s == Surface::Road || s == Surface::Kicker || s == Surface::Landing || s == Surface::Beam || s == Surface::Finish ||
         s == Surface::Loop;
}

float thicknessOf(Surface s) { return s == Surface::Beam ? 0.6f : 1.0f; }

namespace {
struct Strip {
  float from, to;  // fractions of the half width, -1 at the left edge
  Vec4 color;
};

Vec4 shade(const Vec4& c, float f) { return {glm::min(Vec3(c) * f, Vec3(1)), c.a}; }

// The painted strips across the road between its kerbs (k: the kerb's share of the half width, line: a
// painted line's). Stripes alternate per segment (segments are 3 to 4 m long).
std::vector<Strip> surfaceStrips(RoadSurface finish, int seg, float k, float line, const Palette& pal, bool centreDash) {
  const bool stripe = seg % 2 == 0;
  // A faint tone per segment reads as the grain of the surface rather than one flat colour.
  const float grain = 0.94f + 0.04f * float((seg * 7919) % 3);
  const Vec4 asphalt = shade(pal.road, grain);
  const Vec4 paint = pal.line;
  const Vec4 centre = centreDash && stripe ? paint : asphalt;
  const float inner = 1 - k;
  switch (finish) {
    case RoadSurface::Asphalt:
      return {{-inner, -inner + line, paint}, {-inner + line, -line, asphalt}, {-line, line, centre},
              {line, inner - line, asphalt},   {inner - line, inner, paint}};
    case RoadSurface::Stripes: {
      // Lanes painted in two tones with a coloured band inside each kerb.
      const float band = std::min(0.25f, 4 * line);
      const Vec4 lane = shade(pal.road, grain * 1.18f);
      const Vec4 colour = stripe ? pal.kerbA : shade(pal.kerbA, 0.8f);
      return {{-inner, -inner + band, colour}, {-inner + band, -line, asphalt}, {-line, line, paint},
              {line, inner - band, lane},       {inner - band, inner, colour}};
    }
    case RoadSurface::Metal: {
      // Plates four across, staggered every other segment, with dark seams between them.
      const Vec4 light{0.60f, 0.63f, 0.68f, 1}, dark{0.47f, 0.50f, 0.55f, 1}, seam{0.22f, 0.23f, 0.26f, 1};
      std::vector<Strip> out;
      const int plates = 4;
      for (int i = 0; i < plates; ++i) {
        const float a = -inner + 2 * inner * float(i) / float(plates), b = -inner + 2 * inner * float(i + 1) / float(plates);
        out.push_back({a, b - line * 0.5f, ((i + seg / 2) % 2) ? light : dark});
        if (i + 1 < plates) out.push_back({b - line * 0.5f, b, seam});
      }
      return out;
    }
    case RoadSurface::Warning: {
      const float band = std::min(0.3f, 5 * line);
      const Vec4 yellow{0.98f, 0.78f, 0.08f, 1}, black{0.07f, 0.07f, 0.07f, 1};
      const Vec4 a = stripe ? yellow : black, b = stripe ? black : yellow;
      return {{-inner, -inner + band, a}, {-inner + band, -line, asphalt}, {-line, line, centre},
              {line, inner - band, asphalt}, {inner - band, inner, b}};
    }
  }
  return {};
}
}  // namespace

// The road between two samples: kerbs and the surface's paint on top, then the sides and the underside.
void roadSegment(Stretch& st, const PathSample& a, const PathSample& b, int seg, const Palette& pal, CourseTheme theme, RoadSurface finish) {
  const Vec3 ra = a.right(), rb = b.right();
  const float wa = a.width / 2, wb = b.width / 2;
  const bool beam = a.surface == Surface::Beam;
  const float kerb = beam ? 0.35f : std::min(1.2f, a.width * 0.09f);
  const bool stripe = seg % 2 == 0;
  auto at = [&](const PathSample& s, const Vec3& r, float w, float u) { return s.position + r * (u * w); };
  // Lateral strips as fractions of the half width.
  const float k = kerb / std::max(0.5f, wa);
  const float line = 0.15f / std::max(0.5f, wa);
  const Vec4 kerbColor = stripe ? pal.kerbA : pal.kerbB;
  std::vector<Strip> strips{{-1, -1 + k, kerbColor}};
  if (a.surface == Surface::Kicker) {
    strips.push_back({-1 + k, 1 - k, stripe ? pal.kicker : pal.hazard});
  } else if (beam) {
    const auto inner = surfaceStrips(finish, seg, k, line, pal, false);
    strips.insert(strips.end(), inner.begin(), inner.end());
  } else {
    const auto inner = surfaceStrips(finish, seg, k, line, pal, theme != CourseTheme::Impossible);
    strips.insert(strips.end(), inner.begin(), inner.end());
  }
  strips.push_back({1 - k, 1, kerbColor});
  for (const Strip& s : strips)
    st.quad(at(a, ra, wa, s.from), at(a, ra, wa, s.to), at(b, rb, wb, s.to), at(b, rb, wb, s.from), a.up, s.color, true);
  const float ta = thicknessOf(a.surface);
  const Vec3 la = at(a, ra, wa, -1), lb = at(b, rb, wb, -1), rA = at(a, ra, wa, 1), rB = at(b, rb, wb, 1);
  st.quad(la, lb, lb - b.up * ta, la - a.up * ta, -ra, pal.roadSide, true);
  st.quad(rA, rB, rB - b.up * ta, rA - a.up * ta, ra, pal.roadSide, true);
  st.quad(la - a.up * ta, rA - a.up * ta, rB - b.up * ta, lb - b.up * ta, -a.up, pal.roadSide, false);
}

void edgeLamps(eng::MeshBuilder& lamps, const PathSample& s) {
  const Vec3 r = s.right();
  lamps.setColor({1.0f, 0.86f, 0.45f, 1});
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 base = s.position + r * (side * (s.width / 2 + 0.05f));
    const Vec3 top = base + s.up * 0.9f;
    const Vec3 f = s.forward * 0.18f, w = r * 0.18f;
    lamps.orientedQuad(base - f, base + f, top + f, top - f, -r * side, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    lamps.orientedQuad(base - w, base + w, top + w, top - w, -s.forward, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    lamps.orientedQuad(base + w, base - w, top - w, top + w, s.forward, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  }
}

// Pipes have a flat floor as wide as the road that runs into them (so a car meets no lip at the mouth,
// wherever it drives in) and round walls from the floor's edges. The circle's axis therefore sits a
// little lower than its radius.
float pipeHalfFloor(float radius, float floorWidth) { return std::min(floorWidth * 0.5f, radius * 0.7f); }
float pipeAxisHeight(float radius, float floorWidth) {
  return radius * std::cos(std::asin(pipeHalfFloor(radius, floorWidth) / radius));
}

// A channel (closed: a whole tube) between two samples: the inside is the driving surface, the outside
// a shell. A half-pipe's section is floor and walls up to the sides; a tube's is the whole circle, its
// floor laid apart (a spinning tube turns round a floor that stays put).
void pipeSegment(Stretch& st, const PathSample& a, const PathSample& b, bool closed, float floorWidth, int seg, const Palette& pal) {
  const float r = a.radius;
  const float half = pipeHalfFloor(r, floorWidth);
  const float floorAngle = std::asin(half / r);
  const float axisHeight = pipeAxisHeight(r, floorWidth);
  std::vector<Vec2> section;  // (across, up) from the section's start round to its end
  if (closed) {
    for (int i = 0; i <= 20; ++i) {
      const float t = 6.2831853f * float(i) / 20;
      section.push_back({-r * std::sin(t), axisHeight - r * std::cos(t)});
    }
  } else {
    const int steps = 6;
    for (int i = steps; i >= 0; --i) {
      const float t = floorAngle + (1.5707963f - floorAngle) * float(i) / float(steps);
      section.push_back({-r * std::sin(t), axisHeight - r * std::cos(t)});
    }
    for (int i = 0; i <= steps; ++i) {
      const float t = floorAngle + (1.5707963f - floorAngle) * float(i) / float(steps);
      section.push_back({r * std::sin(t), axisHeight - r * std::cos(t)});
    }
  }
  auto at = [&](const PathSample& s, const Vec2& q, float grow) {
    const Vec3 axis = s.position + s.up * axisHeight;
    const Vec3 p = s.position + s.right() * q.x + s.up * q.y;
    return grow > 0 ? p + glm::normalize(p - axis) * grow : p;
  };
  for (std::size_t i = 0; i + 1 < section.size(); ++i) {
    const Vec2 q0 = section[i], q1 = section[i + 1];
    const bool floor = std::abs(q0.y) < 1e-4f && std::abs(q1.y) < 1e-4f;
    const Vec4 color = floor ? pal.road : (((int(i) + seg) % 2 == 0) ? pal.pipeA : pal.pipeB);
    const Vec3 a0 = at(a, q0, 0), a1 = at(a, q1, 0), b0 = at(b, q0, 0), b1 = at(b, q1, 0);
    const Vec3 axis = a.position + a.up * axisHeight;
    const Vec3 inward = floor ? a.up : axis - (a0 + a1) * 0.5f;
    st.quad(a0, a1, b1, b0, inward, color, true);
    st.quad(at(a, q0, 0.5f), at(a, q1, 0.5f), at(b, q1, 0.5f), at(b, q0, 0.5f), -inward, pal.roadSide, false);
  }
}

// The flat floor through a tube.
void tubeFloor(Stretch& st, const PathSample& a, const PathSample& b, float floorWidth, const Palette& pal) {
  const float half = pipeHalfFloor(a.radius, floorWidth);
  const Vec3 ra = a.right(), rb = b.right();
  st.quad(a.position - ra * half, a.position + ra * half, b.position + rb * half, b.position - rb * half, a.up, pal.road, true);
}

// The width of the road that leads into the pipe starting at sample i.
float roadWidthAt(const std::vector<PathSample>& s, std::size_t i) {
  while (i > 0 && (s[i].surface == Surface::HalfPipe || s[i].surface == Surface::Tube)) --i;
  return s[i].surface == Surface::HalfPipe || s[i].surface == Surface::Tube ? 6.0f : s[i].width;
}

}  // namespace course
