// Scenery. Each layer is one mesh in vertex colours, so the whole of it costs two or three draws: the
// horizon (hills and clouds) rides along with the camera, the props stand still. Both belong to the
// wide ground, which each level moves to where it needs it.
#include "scenes/Scenery.h"

#include <cmath>
#include <memory>
#include <random>

#include "engine/core/Scene.h"
#include "engine/render/Backdrop.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "scenes/CourseLook.h"

namespace {
using eng::MeshBuilder;
using eng::Vec3;
using eng::Vec4;
constexpr float kTau = 6.2831853f;

Vec4 mix(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

/// The sun and sky light of the scene worked into the colours once, so the scenery draws unlit: the
/// sun never moves, and unlit vertices cost the software renderer less.
struct Light {
  Vec3 toSun{0.3f, 0.8f, 0.4f};
  Vec3 sun{1, 1, 1};
  Vec3 sky{0.52f, 0.58f, 0.68f}, ground{0.30f, 0.28f, 0.26f};
  Vec4 operator()(const Vec4& albedo, const Vec3& n) const {
    const Vec3 light = glm::mix(ground, sky, n.y * 0.5f + 0.5f) + sun * std::max(glm::dot(n, toSun), 0.0f);
    return {glm::min(Vec3(albedo) * light, Vec3(1)), albedo.a};
  }
};
Light sceneLight(eng::Scene& scene) {
  Light l;
  const eng::RenderSettings& look = scene.system<eng::RenderWorld>().settings;
  l.sky = Vec3(look.ambientSkyColor);
  l.ground = Vec3(look.ambientGroundColor);
  if (eng::Object* o = scene.findAny("Sun"))
    if (const auto* sun = o->get<eng::Light>()) {
      l.toSun = -glm::normalize(sun->direction());
      l.sun = Vec3(sun->color) * sun->intensity;
    }
  return l;
}

/// A flat triangle facing away from inside, coloured by the light on its face.
void face(MeshBuilder& b, const Light& light, Vec3 p, Vec3 q, Vec3 r, const Vec3& inside, const Vec4& albedo) {
  const Vec3 c = (p + q + r) / 3.0f;
  Vec3 n = glm::cross(q - p, r - p);
  const float len = glm::length(n);
  if (len < 1e-9f) return;
  n /= len;
  if (glm::dot(n, c - inside) < 0) n = -n;
  b.setColor(light(albedo, n));
  b.orientedTriangle(p, q, r, n, {0, 0}, {1, 0}, {0, 1});
}

/// A faceted cone of triangles round an axis, each face with its own normal (the low-poly look).
void cone(MeshBuilder& b, const Light& light, Vec3 base, float radius, float height, int sides, std::minstd_rand& rnd,
          float jitter, const Vec4& low, const Vec4& high, float snowFrom = 2) {
  std::uniform_real_distribution<float> u(-1, 1);
  const float turn = 0.5f * (u(rnd) + 1) * kTau;
  std::vector<Vec3> ring, mid;
  for (int i = 0; i < sides; ++i) {
    const float a = turn + kTau * float(i) / float(sides);
    const float r = radius * (1 + jitter * u(rnd));
    ring.push_back(base + Vec3(std::sin(a) * r, 0, std::cos(a) * r));
    const float rm = radius * 0.5f * (1 + jitter * u(rnd));
    mid.push_back(base + Vec3(std::sin(a + 0.3f) * rm, height * (0.5f + 0.1f * u(rnd)), std::cos(a + 0.3f) * rm));
  }
  const Vec3 top = base + Vec3(radius * 0.12f * u(rnd), height, radius * 0.12f * u(rnd));
  auto shade = [&](float y) {
    const float t = (y - base.y) / height;
    return t >= snowFrom ? Vec4(0.95f, 0.96f, 0.98f, 1) : mix(low, high, t);
  };
  for (int i = 0; i < sides; ++i) {
    const int j = (i + 1) % sides;
    const Vec3 axis = base + Vec3(0, height * 0.3f, 0);
    auto tri = [&](Vec3 p, Vec3 q, Vec3 r) { face(b, light, p, q, r, axis, shade((p.y + q.y + r.y) / 3)); };
    tri(ring[std::size_t(i)], ring[std::size_t(j)], mid[std::size_t(i)]);
    tri(ring[std::size_t(j)], mid[std::size_t(j)], mid[std::size_t(i)]);
    tri(mid[std::size_t(i)], mid[std::size_t(j)], top);
  }
}

/// A plain cone: a ring of sides meeting at a point (trees, whose bases nobody sees).
void spike(MeshBuilder& b, const Light& light, Vec3 base, float radius, float height, int sides, float turn, const Vec4& low,
           const Vec4& high) {
  const Vec3 top = base + Vec3(0, height, 0);
  for (int i = 0; i < sides; ++i) {
    const float a0 = turn + kTau * float(i) / float(sides), a1 = turn + kTau * float(i + 1) / float(sides);
    const Vec3 p = base + Vec3(std::sin(a0) * radius, 0, std::cos(a0) * radius);
    const Vec3 q = base + Vec3(std::sin(a1) * radius, 0, std::cos(a1) * radius);
    face(b, light, p, q, top, base, i % 2 ? low : high);
  }
}

/// A lumpy blob (a flattened octahedron with jittered corners), for clouds and rocks.
void blob(MeshBuilder& b, const Light& light, Vec3 centre, Vec3 size, std::minstd_rand& rnd, const Vec4& top, const Vec4& bottom) {
  std::uniform_real_distribution<float> u(-1, 1);
  const Vec3 h = size * 0.5f;
  const Vec3 c[6] = {centre + Vec3(h.x * (1 + 0.2f * u(rnd)), 0, 0), centre + Vec3(-h.x * (1 + 0.2f * u(rnd)), 0, 0),
                     centre + Vec3(0, h.y, 0),                        centre + Vec3(0, -h.y * 0.4f, 0),
                     centre + Vec3(0, 0, h.z * (1 + 0.2f * u(rnd))), centre + Vec3(0, 0, -h.z * (1 + 0.2f * u(rnd)))};
  const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {0, 4, 3}, {4, 1, 3}, {1, 5, 3}, {5, 0, 3}};
  for (const auto& f : faces) {
    const Vec3 p = c[f[0]], q = c[f[1]], r = c[f[2]];
    face(b, light, p, q, r, centre, (p.y + q.y + r.y) / 3 >= centre.y ? top : bottom);
  }
}

eng::Object* meshObject(eng::Scene& scene, eng::Object& parent, const char* name, std::shared_ptr<eng::Mesh> mesh, bool isStatic) {
  static const std::shared_ptr<eng::Material> matte = eng::Material::create("Unlit", {1, 1, 1, 1});
  eng::Object* o = scene.createObject(name, &parent);
  o->add<eng::MeshFilter>(std::move(mesh));
  o->add<eng::MeshRenderer>(matte, isStatic);
  return o;
}

void horizonMesh(eng::Scene& scene, eng::Object& ground, const Light& light, const course::HorizonColors& c) {
  std::minstd_rand rnd(7);
  std::uniform_real_distribution<float> u(0, 1);
  MeshBuilder b;
  // Three rings: low green hills in front, then higher brown ones, then snowy mountains.
  struct Ring {
    int count;
    float distance, radius, height;
    Vec4 low, high;
    float snow;
  };
  const Ring rings[] = {{16, 900, 170, 90, c.nearLow, c.nearHigh, 2},
                        {14, 1250, 260, 220, c.midLow, c.midHigh, 2},
                        {12, 1650, 380, 340, c.farLow, c.farHigh, c.farSnow}};
  for (const Ring& r : rings)
    for (int i = 0; i < r.count; ++i) {
      const float a = kTau * (float(i) + 0.8f * u(rnd)) / float(r.count);
      const float d = r.distance * (0.9f + 0.2f * u(rnd));
      const float scale = 0.6f + 0.7f * u(rnd);
      cone(b, light, {std::sin(a) * d, -2, std::cos(a) * d}, r.radius * scale, r.height * scale, 6, rnd, 0.25f, r.low, r.high, r.snow);
    }
  // Clouds: clusters of lumps high up, white on top and a little grey below whatever the sun does
  // (lit like the hills they would turn dark underneath).
  Light flat;
  flat.sun = Vec3(0);
  flat.sky = flat.ground = Vec3(1);
  for (int i = 0; i < 9; ++i) {
    const float a = kTau * (float(i) + u(rnd)) / 9.0f, d = 550 + 450 * u(rnd);
    const Vec3 at(std::sin(a) * d, 230 + 110 * u(rnd), std::cos(a) * d);
    for (int k = 0; k < 6; ++k) {
      const float side = (float(k) - 2.5f) / 2.5f;
      const Vec3 size = Vec3(85, 60 * (1 - 0.45f * std::abs(side)), 75) * (0.75f + 0.4f * u(rnd));
      blob(b, flat, at + Vec3(side * 90 + 15 * u(rnd), 10 * u(rnd) - 18 * std::abs(side), 40 * (u(rnd) - 0.5f)), size, rnd,
           c.cloudTop, c.cloudBottom);
    }
  }
  eng::Object* horizon = meshObject(scene, ground, "Horizon", b.finish("Horizon"), false);
  horizon->add<eng::Backdrop>();
}

void buildProps(eng::Scene& scene, eng::Object& ground, const Light& light) {
  std::minstd_rand rnd(11);
  std::uniform_real_distribution<float> u(0, 1);
  MeshBuilder b;
  const Vec4 bark{0.38f, 0.25f, 0.14f, 1};
  // Groves of pines and round trees, and rocks, over the ground round the start.
  for (int g = 0; g < 22; ++g) {
    const float a = kTau * u(rnd), d = 90 + 650 * std::sqrt(u(rnd));
    const Vec3 grove(std::sin(a) * d, 0, std::cos(a) * d);
    const int trees = 3 + int(5 * u(rnd));
    for (int t = 0; t < trees; ++t) {
      const Vec3 at = grove + Vec3((u(rnd) - 0.5f) * 60, 0, (u(rnd) - 0.5f) * 60);
      const float h = 7 + 7 * u(rnd), turn = kTau * u(rnd);
      const Vec4 leaf = mix({0.13f, 0.36f, 0.16f, 1}, {0.25f, 0.5f, 0.18f, 1}, u(rnd));
      spike(b, light, at, 0.45f, h * 0.4f, 3, turn, bark * 0.8f, bark);
      spike(b, light, at + Vec3(0, h * 0.22f, 0), h * 0.3f, h * 0.55f, 5, turn, leaf * 0.8f, leaf);
      spike(b, light, at + Vec3(0, h * 0.5f, 0), h * 0.22f, h * 0.5f, 5, turn + 0.6f, leaf * 0.85f, leaf * 1.08f);
    }
    for (int r = 0; r < 2; ++r) {
      const Vec3 at = grove + Vec3((u(rnd) - 0.5f) * 80, 0, (u(rnd) - 0.5f) * 80);
      const float s = 2 + 4 * u(rnd);
      blob(b, light, at + Vec3(0, s * 0.2f, 0), Vec3(s * 1.4f, s, s * 1.2f), rnd, {0.58f, 0.56f, 0.52f, 1}, {0.42f, 0.4f, 0.38f, 1});
    }
  }
  meshObject(scene, ground, "Props", b.finish("Props"), true);
}
}  // namespace

void buildScenery(eng::Scene& scene, eng::Object& ground) {
  const Light light = sceneLight(scene);
  horizonMesh(scene, ground, light, course::lookOf(CourseDef{}).horizon);
  buildProps(scene, ground, light);
}

void buildHorizon(eng::Scene& scene, eng::Object& parent, const course::HorizonColors& colors) {
  horizonMesh(scene, parent, sceneLight(scene), colors);
}
