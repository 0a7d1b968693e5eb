// Course geometry. The road is one ribbon per stretch of about 350 m with the colours in its vertices,
// so a whole course draws as a few static batches; its top and sides are also the stretch's triangle
// collider. Hazards that move are objects of their own with kinematic bodies.
#include "scenes/CourseBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/LoopingAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSkin.h"
#include "level/CourseTrack.h"
#include "level/nos.h"
#include "scenes/GamePlayWorld.h"

namespace {
using eng::Object;
using eng::Quat;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

struct Palette {
  Vec4 road, roadSide, kerbA, kerbB, line, support, pipeA, pipeB, kicker, ground, hazard, obstacle;
};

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

// Geometry and the matching collider triangles of one stretch.
struct Stretch {
  eng::MeshBuilder visual;
  std::vector<Vec3> colliderVertices;
  std::vector<std::uint32_t> colliderIndices;
  bool any = false;

  void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward, const Vec4& color, bool solid) {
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
  // An upright box (pillars, posts): four sides and a top, no bottom.
  void column(const Vec3& top, float bottomY, float half, const Vec4& color) {
    const Vec3 b(top.x, bottomY, top.z);
    const Vec3 dx(half, 0, 0), dz(0, 0, half);
    quad(b - dx - dz, b + dx - dz, top + dx - dz, top - dx - dz, {0, 0, -1}, color, false);
    quad(b + dx - dz, b + dx + dz, top + dx + dz, top + dx - dz, {1, 0, 0}, color, false);
    quad(b + dx + dz, b - dx + dz, top - dx + dz, top + dx + dz, {0, 0, 1}, color, false);
    quad(b - dx + dz, b - dx - dz, top - dx - dz, top - dx + dz, {-1, 0, 0}, color, false);
  }
};

void flush(eng::Scene& scene, Object& parent, Stretch& s, int index) {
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

// The road between two samples: kerbs, lanes and a dashed centre line on top, then the sides and the
// underside. Stripes alternate per segment (segments are 3 to 4 m long).
void roadSegment(Stretch& st, const PathSample& a, const PathSample& b, int seg, const Palette& pal, CourseTheme theme) {
  const Vec3 ra = a.right(), rb = b.right();
  const float wa = a.width / 2, wb = b.width / 2;
  const bool beam = a.surface == Surface::Beam;
  const float kerb = beam ? 0.35f : std::min(1.2f, a.width * 0.09f);
  const bool stripe = seg % 2 == 0;
  auto at = [&](const PathSample& s, const Vec3& r, float w, float u) { return s.position + r * (u * w); };
  // Lateral strips as fractions of the half width.
  const float k = kerb / std::max(0.5f, wa);
  const float line = 0.15f / std::max(0.5f, wa);
  struct Strip {
    float from, to;
    Vec4 color;
  };
  Vec4 asphalt = pal.road;
  if (a.surface == Surface::Kicker) asphalt = stripe ? pal.kicker : pal.hazard;
  const Vec4 kerbColor = stripe ? pal.kerbA : pal.kerbB;
  std::vector<Strip> strips;
  if (beam) {
    strips = {{-1, -1 + k, kerbColor}, {-1 + k, 1 - k, asphalt}, {1 - k, 1, kerbColor}};
  } else {
    const Vec4 centre = (stripe && theme != CourseTheme::Impossible) || a.surface == Surface::Kicker ? pal.line : asphalt;
    strips = {{-1, -1 + k, kerbColor}, {-1 + k, -line, asphalt}, {-line, line, centre}, {line, 1 - k, asphalt}, {1 - k, 1, kerbColor}};
  }
  for (const Strip& s : strips)
    st.quad(at(a, ra, wa, s.from), at(a, ra, wa, s.to), at(b, rb, wb, s.to), at(b, rb, wb, s.from), a.up, s.color, true);
  const float ta = thicknessOf(a.surface);
  const Vec3 la = at(a, ra, wa, -1), lb = at(b, rb, wb, -1), rA = at(a, ra, wa, 1), rB = at(b, rb, wb, 1);
  st.quad(la, lb, lb - b.up * ta, la - a.up * ta, -ra, pal.roadSide, true);
  st.quad(rA, rB, rB - b.up * ta, rA - a.up * ta, ra, pal.roadSide, true);
  st.quad(la - a.up * ta, rA - a.up * ta, rB - b.up * ta, lb - b.up * ta, -a.up, pal.roadSide, false);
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

Object* killZone(eng::Scene& scene, Object& parent, const Vec3& centre, float yawDeg, const Vec3& size, const CourseHooks& hooks) {
  Object* z = scene.createObject("KillZone", &parent);
  z->transform().setPosition(centre);
  z->transform().setEulerAngles({0, yawDeg, 0});
  auto* box = z->add<eng::BoxCollider>();
  box->setSize(size);
  box->setIsTrigger(true);
  if (hooks.killZone) hooks.killZone(*z);
  return z;
}

float yawOf(const Vec3& f) { return std::atan2(f.x, f.z) * 57.2957795f; }

// Whether a box (turned by yaw) holds any road of the course outside samples from..to, with room for a car.
bool catchesRoad(const CoursePath& path, const Vec3& centre, float yawDeg, const Vec3& size, std::size_t from, std::size_t to) {
  const float a = yawDeg / 57.2957795f, c = std::cos(a), sn = std::sin(a);
  const Vec3 half = size * 0.5f + Vec3(2, 3, 2);
  for (std::size_t k = 0; k < path.samples.size(); ++k) {
    if (k + 2 >= from && k <= to + 2) continue;
    const PathSample& p = path.samples[k];
    if (p.surface == Surface::Gap) continue;
    const Vec3 d = p.position - centre;
    const float x = d.x * c - d.z * sn, z = d.x * sn + d.z * c;
    if (std::abs(x) <= half.x && std::abs(d.y) <= half.y && std::abs(z) <= half.z) return true;
  }
  return false;
}

// Trigger boxes under and beside the road, one per stretch of up to 40 m or a few degrees of turn.
void layKillZones(eng::Scene& scene, Object& parent, const CoursePath& path, const CourseHooks& hooks) {
  const auto& s = path.samples;
  std::size_t i = 0;
  while (i + 1 < s.size()) {
    if (s[i].surface == Surface::Loop || s[i].surface == Surface::Tube) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    float low = std::min(s[i].position.y, s[j].position.y);
    float width = std::max(s[i].width, s[j].width);
    while (j + 1 < s.size() && s[j].surface != Surface::Loop && s[j].surface != Surface::Tube &&
           s[j + 1].distance - s[i].distance < 40 && glm::dot(glm::normalize(Vec3(s[j + 1].forward.x, 0, s[j + 1].forward.z)),
                                                             glm::normalize(Vec3(s[i].forward.x, 0, s[i].forward.z))) > 0.995f) {
      ++j;
      low = std::min(low, s[j].position.y);
      width = std::max(width, s[j].width);
    }
    Vec3 chord = s[j].position - s[i].position;
    chord.y = 0;
    const float length = glm::length(chord) + 6;
    const Vec3 mid = (s[i].position + s[j].position) * 0.5f;
    const float yaw = glm::length(chord) > 0.1f ? std::atan2(chord.x, chord.z) * 57.2957795f : yawOf(s[i].forward);
    // From 3 m under the lowest road of the stretch down 14 m, and 30 m out beyond each edge; narrower
    // or shallower where another part of the course passes through that space, left out if even that
    // would catch a car on the road (the bounds under the whole course still do).
    const Vec3 sizes[] = {{width + 60, 14, length}, {width + 10, 14, length}, {width + 4, 5, length}};
    for (const Vec3& size : sizes) {
      const Vec3 centre{mid.x, low - 3 - size.y / 2, mid.z};
      if (catchesRoad(path, centre, yaw, size, i, j)) continue;
      killZone(scene, parent, centre, yaw, size, hooks);
      break;
    }
    i = j;
  }
}

Object* trigger(eng::Scene& scene, Object& parent, const char* name, const char* tag, const PlacedItem& it, const Vec3& size) {
  Object* o = scene.createObject(name, &parent);
  o->setTag(tag);
  o->transform().setPosition(it.position + it.up * (size.y / 2));
  o->transform().setRotation(glm::quatLookAtLH(it.forward, it.up));
  auto* box = o->add<eng::BoxCollider>();
  box->setSize(size);
  box->setIsTrigger(true);
  return o;
}

std::shared_ptr<eng::Mesh> boxMesh(const Vec3& size, const Vec4& color) {
  eng::MeshBuilder b;
  b.setColor(color);
  const Vec3 h = size * 0.5f;
  const Vec3 c[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                     {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  auto face = [&](int a, int bb, int cc, int d, Vec3 n) { b.orientedQuad(c[a], c[bb], c[cc], c[d], n, {0, 0}, {1, 0}, {1, 1}, {0, 1}); };
  face(0, 1, 2, 3, {0, 0, -1});
  face(5, 4, 7, 6, {0, 0, 1});
  face(4, 0, 3, 7, {-1, 0, 0});
  face(1, 5, 6, 2, {1, 0, 0});
  face(3, 2, 6, 7, {0, 1, 0});
  face(4, 5, 1, 0, {0, -1, 0});
  return b.finish("CourseBox");
}

// A striped block, hazard-coloured.
std::shared_ptr<eng::Mesh> stripedBlock(const Vec3& size, const Vec4& a, const Vec4& b, int bands) {
  auto mesh = eng::Mesh::create();
  for (int i = 0; i < bands; ++i) {
    const float w = size.x / float(bands);
    auto band = boxMesh({w, size.y, size.z}, i % 2 ? b : a);
    mesh->append(*band, glm::translate(eng::Mat4(1.0f), Vec3(-size.x / 2 + w * (float(i) + 0.5f), 0, 0)));
  }
  mesh->name = "CourseBlock";
  mesh->markChanged();
  return mesh;
}

void visual(eng::Scene& scene, Object& parent, const char* name, std::shared_ptr<eng::Mesh> mesh, const Vec3& local, bool isStatic) {
  Object* o = scene.createObject(name, &parent);
  o->transform().setLocalPosition(local);
  o->add<eng::MeshFilter>(std::move(mesh));
  o->add<eng::MeshRenderer>(paintedMaterial(), isStatic);
}

std::shared_ptr<eng::Mesh> spikeMesh(float width, float length, const Palette& pal) {
  eng::MeshBuilder b;
  // A dark base plate and rows of steel pyramids.
  const int across = std::max(2, int(width / 0.5f)), along = std::max(1, int(length / 0.6f));
  b.setColor(pal.hazard);
  const float hw = width / 2, hl = length / 2;
  b.orientedQuad({-hw, 0.05f, -hl}, {hw, 0.05f, -hl}, {hw, 0.05f, hl}, {-hw, 0.05f, hl}, {0, 1, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  b.setColor({0.82f, 0.84f, 0.88f, 1});
  for (int i = 0; i < across; ++i)
    for (int j = 0; j < along; ++j) {
      const float x = -hw + width * (float(i) + 0.5f) / float(across), z = -hl + length * (float(j) + 0.5f) / float(along);
      const Vec3 tip(x, 0.55f, z);
      const float s = 0.2f;
      const Vec3 c[4] = {{x - s, 0.05f, z - s}, {x + s, 0.05f, z - s}, {x + s, 0.05f, z + s}, {x - s, 0.05f, z + s}};
      for (int k = 0; k < 4; ++k) {
        const Vec3 mid = (c[k] + c[(k + 1) % 4]) * 0.5f;
        b.orientedTriangle(c[k], c[(k + 1) % 4], tip, mid - Vec3(x, 0.05f, z), {0, 0}, {1, 0}, {0.5f, 1});
      }
    }
  return b.finish("Spikes");
}

void placeItem(eng::Scene& scene, Object& level, const PlacedItem& it, const Palette& pal, const CourseHooks& hooks, int& flagCount) {
  const Quat facing = glm::quatLookAtLH(it.forward, it.up);
  switch (it.item.kind) {
    case ItemKind::Nitro: {
      Object* pickup = scene.createObject("NitroPickup", &level);
      pickup->transform().setPosition(it.position + it.up * 1.6f);
      pickup->transform().setRotation(facing);
      auto* sprite = pickup->add<eng::SpriteRenderer>();
      sprite->sprite = eng::UiSkin::get().icon(eng::Icon::ArrowUp);
      sprite->color = {1.0f, 0.55f, 0.1f, 1};
      pickup->transform().setLocalScale({2.5f, 2.5f, 1});
      auto* box = pickup->add<eng::BoxCollider>();
      // Scaled by the object: about 5 m across, so the pickup cannot be missed in its lane.
      box->setSize({2.0f, 1.4f, 0.8f});
      box->setIsTrigger(true);
      pickup->add<nos>()->Max = 80;
      break;
    }
    case ItemKind::Spikes: {
      const float w = it.item.width > 0 ? it.item.width : 5, l = it.item.length > 0 ? it.item.length : 2.5f;
      // The strip object moves (the spikes rise and sink); the tagged trigger and the visible spikes ride on it.
      Object* strip = scene.createObject("SpikeStrip", &level);
      strip->transform().setPosition(it.position);
      strip->transform().setRotation(facing);
      auto* anim = strip->add<eng::LoopingAnimation>();
      anim->definition.keys = {{0, {0, -0.35f, 0}}, {0.6f, {0, 0, 0}}, {1.4f, {0, 0, 0}}, {2.0f, {0, -0.35f, 0}}};
      anim->definition.mode = eng::LoopMode::PingPong;
      anim->definition.animateRotation = false;
      Object* spikes = scene.createObject("Sspikes", strip);
      spikes->setTag("Sspikes");
      auto* box = spikes->add<eng::BoxCollider>();
      box->setSize({w, 1.0f, l});
      box->setCenter({0, 0.5f, 0});
      box->setIsTrigger(true);
      visual(scene, *spikes, "SpikeRow", spikeMesh(w, l, pal), {0, 0, 0}, false);
      // Warning posts either side, standing still.
      visual(scene, level, "SpikeWarning", stripedBlock({0.5f, 1.6f, 0.5f}, pal.kicker, pal.hazard, 1), it.position + it.up * 0.8f - it.forward * 18.0f + glm::normalize(glm::cross(it.up, it.forward)) * (w / 2 + 0.6f), true);
      break;
    }
    case ItemKind::Flag: {
      Object* flag = trigger(scene, level, "Flag", "Flag", it, {4, 4, 3});
      ++flagCount;
      visual(scene, *flag, "FlagPole", boxMesh({0.18f, 4.2f, 0.18f}, {0.9f, 0.9f, 0.92f, 1}), {0, 0.1f, 0}, false);
      Object* cloth = scene.createObject("FlagCloth", flag);
      cloth->transform().setLocalPosition({0, 1.4f, 0});
      cloth->add<eng::MeshFilter>(stripedBlock({1.6f, 1.0f, 0.06f}, pal.kerbA, pal.kerbB, 2));
      cloth->add<eng::MeshRenderer>(paintedMaterial(), false);
      if (hooks.rotator) hooks.rotator(*cloth, "RotataionFlag", 0);
      break;
    }
    case ItemKind::Particle: {
      trigger(scene, level, "ParticleGate", "NewParticle", it, {it.roadWidth + 4, 5, 1.5f});
      break;
    }
    case ItemKind::DownForce:
    case ItemKind::UpForce: {
      const bool down = it.item.kind == ItemKind::DownForce;
      trigger(scene, level, down ? "DownForceZone" : "UpForceZone", down ? "DownForce" : "UpForce", it, {it.roadWidth + 4, 4, 1.5f});
      // A painted band across the road says which.
      Object* band = scene.createObject(down ? "DownForceBand" : "UpForceBand", &level);
      band->transform().setPosition(it.position + it.up * 0.03f);
      band->transform().setRotation(facing);
      band->add<eng::MeshFilter>(boxMesh({it.roadWidth, 0.02f, 1.2f}, down ? Vec4(0.2f, 0.5f, 1.0f, 1) : Vec4(1.0f, 0.45f, 0.1f, 1)));
      band->add<eng::MeshRenderer>(paintedMaterial(), true);
      break;
    }
    case ItemKind::Stunt: {
      const Vec4 gate(0.7f, 0.25f, 0.95f, 1);
      PlacedItem endIt = it;
      endIt.position = it.endPosition;
      trigger(scene, level, "StuntStart", "start_stunt", it, {it.roadWidth + 6, 8, 1.5f});
      trigger(scene, level, "StuntEnd", "End_stunt", endIt, {it.roadWidth + 6, 8, 1.5f});
      for (const PlacedItem* g : std::initializer_list<const PlacedItem*>{&it, &endIt}) {
        const Vec3 right = glm::normalize(glm::cross(g->up, g->forward));
        for (float side : {-1.0f, 1.0f})
          visual(scene, level, "StuntPost", boxMesh({0.6f, 8, 0.6f}, gate), g->position + g->up * 4.0f + right * (side * (g->roadWidth / 2 + 1.2f)), true);
        Object* bar = scene.createObject("StuntBar", &level);
        bar->transform().setPosition(g->position + g->up * 8.2f);
        bar->transform().setRotation(glm::quatLookAtLH(g->forward, g->up));
        bar->add<eng::MeshFilter>(stripedBlock({g->roadWidth + 3, 0.8f, 0.6f}, gate, {1, 1, 1, 1}, 7));
        bar->add<eng::MeshRenderer>(paintedMaterial(), true);
      }
      break;
    }
    case ItemKind::Obstacle:
    case ItemKind::DeathObstacle: {
      const bool death = it.item.kind == ItemKind::DeathObstacle;
      const float w = it.item.width > 0 ? it.item.width : 3;
      const Vec4 a = death ? pal.obstacle : Vec4(1.0f, 0.8f, 0.1f, 1), b = pal.hazard;
      Object* mover = scene.createObject(death ? "DeathObstacle" : "Obstacle", &level);
      mover->transform().setPosition(it.position);
      mover->transform().setRotation(facing);
      Object* block = mover;
      eng::LoopingAnimationDef def;
      def.mode = eng::LoopMode::PingPong;
      const float amp = it.item.amplitude, period = it.item.period;
      switch (it.item.motion) {
        case Motion::Still: break;
        case Motion::Slide:
          def.keys = {{0, {-amp, 0, 0}}, {period / 2, {amp, 0, 0}}};
          def.animateRotation = false;
          break;
        case Motion::Lift:
          def.keys = {{0, {0, 0, 0}}, {period / 2, {0, amp, 0}}};
          def.animateRotation = false;
          break;
        case Motion::Swing:
          // A pendulum hung from a beam over the road: the pivot swings about the road's direction.
          mover->transform().setPosition(it.position + it.up * 9.0f);
          def.keys = {{0, {0, 0, 0}, {0, 0, -amp}}, {period / 2, {0, 0, 0}, {0, 0, amp}}};
          def.animatePosition = false;
          break;
        case Motion::Spin:
          def.mode = eng::LoopMode::Loop;
          def.keys = {{0, {0, 0, 0}, {0, 0, 0}}, {period / 2, {0, 0, 0}, {0, 180, 0}}, {period, {0, 0, 0}, {0, 360, 0}}};
          def.animatePosition = false;
          break;
      }
      Vec3 size{w, 2.2f, 2.2f};
      Vec3 centre{0, 1.1f, 0};
      if (it.item.motion == Motion::Swing) {
        size = {w, 2.4f, 2.0f};
        centre = {0, -7.6f, 0};
        visual(scene, *mover, "Arm", boxMesh({0.3f, 7.0f, 0.3f}, {0.6f, 0.6f, 0.62f, 1}), {0, -3.5f, 0}, false);
      } else if (it.item.motion == Motion::Spin) {
        size = {w, 1.2f, 0.8f};
        centre = {0, 0.9f, 0};
        visual(scene, *mover, "Hub", boxMesh({0.8f, 2.4f, 0.8f}, {0.6f, 0.6f, 0.62f, 1}), {0, 1.2f, 0}, false);
      }
      block = scene.createObject("Block", mover);
      block->transform().setLocalPosition(centre);
      block->add<eng::MeshFilter>(stripedBlock(size, a, b, 5));
      block->add<eng::MeshRenderer>(paintedMaterial(), it.item.motion == Motion::Still);
      block->add<eng::BoxCollider>()->setSize(size);
      if (it.item.motion != Motion::Still) {
        auto* body = mover->add<eng::Rigidbody>();
        body->setIsKinematic(true);
        def.speed = 1;
        mover->add<eng::LoopingAnimation>()->definition = def;
      }
      if (death && hooks.deathObstacle) hooks.deathObstacle(*mover);
      break;
    }
    case ItemKind::Spinner: {
      Object* ring = scene.createObject("SpinnerRing", &level);
      ring->transform().setPosition(it.position + it.up * 0.2f);
      ring->transform().setRotation(facing);
      eng::MeshBuilder b;
      const float r = it.roadWidth / 2 + 2.5f;
      for (int i = 0; i < 16; ++i) {
        const float a0 = 6.2831853f * float(i) / 16, a1 = 6.2831853f * float(i + 1) / 16;
        const Vec3 p0(std::sin(a0) * r, std::cos(a0) * r, 0), p1(std::sin(a1) * r, std::cos(a1) * r, 0);
        const Vec3 q0 = p0 * 1.12f, q1 = p1 * 1.12f;
        b.setColor(i % 2 ? pal.pipeA : pal.pipeB);
        b.orientedQuad(p0, p1, q1, q0, {0, 0, -1}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
        b.orientedQuad(p0, p1, q1, q0, {0, 0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
      }
      ring->add<eng::MeshFilter>(b.finish("SpinnerRing"));
      ring->add<eng::MeshRenderer>(paintedMaterial(), false);
      if (hooks.rotator) hooks.rotator(*ring, "RoatateOuter", it.item.amplitude != 0 ? it.item.amplitude : 1.5f);
      break;
    }
  }
}

}  // namespace

CoursePose courseStartPose() { return {kSpawnPoint + Vec3(0, -0.2f, 50), 0}; }

std::filesystem::path courseFile(const std::filesystem::path& dataFolder, GameplayMode mode, int level) {
  const char* prefix = mode == GameplayMode::Ramps ? "ramps" : (mode == GameplayMode::Impossible ? "impossible" : "death");
  char name[40];
  std::snprintf(name, sizeof name, "%s_%02d.xml", prefix, level);
  return dataFolder / "courses" / name;
}

// Each mode has its own sky: clear blue over the Ramps, a deep azure high over the Impossible sea, a
// dusky red over Death. Only one level is active, so its course sets the scene's look.
void setSky(eng::Scene& scene, CourseTheme theme) {
  eng::RenderSettings& look = scene.system<eng::RenderWorld>().settings;
  switch (theme) {
    case CourseTheme::Ramps: return;  // the scene's own daylight
    case CourseTheme::Impossible:
      look.skyTopColor = {0.10f, 0.30f, 0.78f, 1};
      look.skyHorizonColor = {0.62f, 0.80f, 0.98f, 1};
      break;
    case CourseTheme::Death:
      look.skyTopColor = {0.32f, 0.12f, 0.16f, 1};
      look.skyHorizonColor = {0.95f, 0.55f, 0.32f, 1};
      look.ambientSkyColor = {0.62f, 0.45f, 0.42f, 1};
      break;
  }
  look.fogColor = look.skyHorizonColor;
}

void buildCourseGeometry(eng::Scene& scene, Object& level, const CourseDef& course, const CoursePath& path, const CourseHooks& hooks) {
  const Palette pal = paletteOf(course.theme);
  setSky(scene, course.theme);
  const auto& s = path.samples;
  const float groundY = path.lowest.y - 120;
  Object* road = scene.createObject("Road", &level);
  Stretch st;
  int stretches = 0, seg = 0;
  float lastPillar = -1000;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    const PathSample& a = s[i];
    const PathSample& b = s[i + 1];
    ++seg;
    if (a.surface == Surface::Gap) continue;
    if (a.surface == Surface::HalfPipe) {
      pipeSegment(st, a, b, false, roadWidthAt(s, i), seg, pal);
    } else if (a.surface == Surface::Tube) {
      // The tube itself is an object of its own (below), since it may spin.
      tubeFloor(st, a, b, roadWidthAt(s, i), pal);
      continue;
    } else if (isRoadLike(a.surface)) {
      roadSegment(st, a, b, seg, pal, course.theme);
    }
    // Pillars down to the ground under the road, about every 50 m.
    if ((a.surface == Surface::Road || a.surface == Surface::Beam || a.surface == Surface::Finish || a.surface == Surface::Landing) &&
        a.distance - lastPillar > 50 && a.up.y > 0.9f) {
      lastPillar = a.distance;
      st.column(a.position - a.up * thicknessOf(a.surface), groundY, a.surface == Surface::Beam ? 0.5f : 1.2f, pal.support);
    }
    if (st.colliderIndices.size() > 42 * 90)
      flush(scene, *road, st, stretches++);
  }
  flush(scene, *road, st, stretches++);

  // Tubes: each its own object, its axis along its local z, so that a spin turns it about the road.
  for (std::size_t k = 0; k < course.pieces.size(); ++k) {
    if (course.pieces[k].kind != PieceKind::Tube) continue;
    const std::size_t from = path.pieceStart[k], to = std::min(path.pieceStart[k + 1], s.size() - 1);
    if (from >= to) continue;
    const PathSample& first = s[from];
    const Vec3 axisStart = first.position + first.up * pipeAxisHeight(first.radius, roadWidthAt(s, from));
    Object* tube = scene.createObject("Tube", &level);
    tube->setActive(false);
    tube->transform().setPosition(axisStart);
    tube->transform().setRotation(glm::quatLookAtLH(first.forward, first.up));
    Stretch ts;
    for (std::size_t i = from; i < to; ++i) {
      // Built in the tube's own frame: the samples moved by the inverse of its pose.
      PathSample a = s[i], b = s[i + 1];
      for (PathSample* p : {&a, &b}) {
        p->position = tube->transform().inverseTransformPoint(p->position);
        p->forward = tube->transform().inverseTransformDirection(p->forward);
        p->up = tube->transform().inverseTransformDirection(p->up);
      }
      pipeSegment(ts, a, b, true, roadWidthAt(s, from), int(i), pal);
    }
    tube->add<eng::MeshFilter>(ts.visual.finish("Tube"));
    const bool spin = course.pieces[k].spin;
    tube->add<eng::MeshRenderer>(paintedMaterial(), !spin);
    tube->add<eng::MeshCollider>()->setMesh(std::move(ts.colliderVertices), std::move(ts.colliderIndices));
    tube->setActive(true);
    if (spin && hooks.rotator) hooks.rotator(*tube, "TubeRotation1", 1);
  }

  layKillZones(scene, level, path, hooks);
  // Under the start deck, so that a car pushed off it does not fall for ever.
  killZone(scene, level, kSpawnPoint + Vec3(0, -9, 20), 0, {70, 10, 110}, hooks);
  // The bounds: a floor far under the whole course and walls of it around, whatever a car falls from.
  {
    const Vec3 lo = path.lowest, hi = path.highest;
    const Vec3 mid = (lo + hi) * 0.5f;
    const Vec3 span = hi - lo;
    killZone(scene, level, {mid.x, lo.y - 60, mid.z}, 0, {span.x + 800, 40, span.z + 800}, hooks);
  }
  // The ground far below, one quad to the fog's edge.
  {
    const Vec3 mid = (path.lowest + path.highest) * 0.5f;
    const float half = std::max(path.highest.x - path.lowest.x, path.highest.z - path.lowest.z) / 2 + 2600;
    eng::MeshBuilder g;
    g.setColor(pal.ground);
    g.orientedQuad({mid.x - half, groundY, mid.z - half}, {mid.x + half, groundY, mid.z - half}, {mid.x + half, groundY, mid.z + half},
                   {mid.x - half, groundY, mid.z + half}, {0, 1, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    visual(scene, level, "CourseGround", g.finish("CourseGround"), {0, 0, 0}, true);
  }
  int flags = 0;
  for (const PlacedItem& it : path.items) placeItem(scene, level, it, pal, hooks, flags);
}

CourseTrack* attachCourse(eng::Scene& scene, Object& level, GameplayMode mode, int n, const LevelPlacement& row, const CourseHooks& hooks) {
  auto* track = level.add<CourseTrack>();
  const std::filesystem::path folder = scene.engine().app().dataPath();
  const std::filesystem::path file = courseFile(folder, mode, n);
  track->file = file.string();
  track->finish = {row.endpoint, row.endpointYaw};
  CourseParseResult parsed = loadCourseFile(track->file);
  std::shared_ptr<CoursePath> path;
  if (parsed.course) {
    path = std::make_shared<CoursePath>(layCourse(*parsed.course, courseStartPose(), track->finish));
    if (!path->error.empty()) parsed.error = track->file + ":" + path->error.substr(5);
  }
  Object* viewpoint = scene.createObject("stunt_point_One", &level);
  if (!parsed.error.empty()) {
    track->broken = true;
    track->error = parsed.error;
    eng::logError("course: " + parsed.error + "; " + level.name() + " holds its start deck only");
    viewpoint->transform().setPosition(kSpawnPoint + Vec3(18, 12, 30));
    return track;
  }
  auto course = std::make_shared<const CourseDef>(std::move(*parsed.course));
  track->courseName = course->name;
  track->course = course;
  track->path = path;
  // The hold camera's viewpoint: beside and above the first stunt stretch (or the course's middle).
  Vec3 spot = pointAt(*path, path->length * 0.5f, false);
  Vec3 side = sampleAt(*path, path->length * 0.5f).right();
  for (const PlacedItem& it : path->items)
    if (it.item.kind == ItemKind::Stunt) {
      spot = (it.position + it.endPosition) * 0.5f;
      side = glm::normalize(glm::cross(it.up, it.forward));
      break;
    }
  viewpoint->transform().setPosition(spot + side * 26.0f + Vec3(0, 14, 0));
  track->build = [&scene, hooks, course, path](CourseTrack& t) { buildCourseGeometry(scene, t.object(), *course, *path, hooks); };
  return track;
}
