// Course props. Every prop stands on the ground far below the road and rises to about the road's
// height, so it is seen beside the road rather than under it; none has a collider.
#include "scenes/CourseProps.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace course {

using eng::Vec3;
using eng::Vec4;

namespace {
constexpr float kTau = 6.2831853f;

// How far from the road's edge a prop of a kind stands at the least, and its default spread.
struct PropRule {
  ItemKind kind;
  float clearance, spread, spacing;
};
constexpr PropRule kRules[] = {
    {ItemKind::Rocks, 8, 80, 22},   {ItemKind::Trees, 8, 90, 18}, {ItemKind::Buildings, 14, 120, 30},
    {ItemKind::Cranes, 14, 60, 45}, {ItemKind::Stand, 5, 40, 40}, {ItemKind::Boards, 2, 0, 50},
};

const PropRule* ruleOf(ItemKind kind) {
  for (const PropRule& r : kRules)
    if (r.kind == kind) return &r;
  return nullptr;
}

Vec4 tone(const Vec4& c, float f) { return {glm::min(Vec3(c) * f, Vec3(1)), c.a}; }

// An upright box along the axes right, up, forward (all unit), from its base centre.
void box(eng::MeshBuilder& b, const Vec3& base, const Vec3& right, const Vec3& fwd, Vec3 half, const Vec4& side, const Vec4& top) {
  const Vec3 up(0, 1, 0);
  const Vec3 x = right * half.x, z = fwd * half.z, y = up * (half.y * 2);
  const Vec3 c[8] = {base - x - z, base + x - z, base + x + z, base - x + z, base - x - z + y, base + x - z + y, base + x + z + y, base - x + z + y};
  b.setColor(side);
  b.orientedQuad(c[0], c[1], c[5], c[4], -fwd, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  b.orientedQuad(c[1], c[2], c[6], c[5], right, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  b.setColor(tone(side, 0.85f));
  b.orientedQuad(c[2], c[3], c[7], c[6], fwd, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  b.orientedQuad(c[3], c[0], c[4], c[7], -right, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  b.setColor(top);
  b.orientedQuad(c[4], c[5], c[6], c[7], up, {0, 0}, {1, 0}, {1, 1}, {0, 1});
}

// A faceted cone (a hill, a spire, a pine's crown).
void cone(eng::MeshBuilder& b, const Vec3& base, float radius, float height, int sides, float turn, const Vec4& low, const Vec4& high) {
  const Vec3 top = base + Vec3(0, height, 0);
  for (int i = 0; i < sides; ++i) {
    const float a0 = turn + kTau * float(i) / float(sides), a1 = turn + kTau * float(i + 1) / float(sides);
    const Vec3 p = base + Vec3(std::sin(a0), 0, std::cos(a0)) * radius, q = base + Vec3(std::sin(a1), 0, std::cos(a1)) * radius;
    const Vec3 mid = (p + q) * 0.5f - base;
    const Vec3 n = glm::normalize(Vec3(mid.x, radius * radius / std::max(height, 1.0f) * 0.5f, mid.z));
    b.setColor(i % 2 ? low : high);
    b.orientedTriangle(p, q, top, n, {0, 0}, {1, 0}, {0.5f, 1});
  }
}

struct Site {
  Vec3 ground;  // on the ground below the spot
  Vec3 right, forward;
  float roadY;  // the road's height there
};

void rocks(eng::MeshBuilder& b, const Site& s, std::minstd_rand& rnd) {
  std::uniform_real_distribution<float> u(0, 1);
  const float h = s.roadY - s.ground.y + 4 + 14 * u(rnd);
  const Vec4 low{0.50f, 0.40f, 0.34f, 1}, high{0.66f, 0.56f, 0.48f, 1};
  cone(b, s.ground, 6 + 8 * u(rnd) + h * 0.08f, h, 5, kTau * u(rnd), low, high);
  cone(b, s.ground + s.forward * (8 * (u(rnd) - 0.5f)) + s.right * 6.0f, 4 + 4 * u(rnd), h * 0.7f, 5, kTau * u(rnd), tone(low, 0.9f), high);
}

void trees(eng::MeshBuilder& b, const Site& s, std::minstd_rand& rnd) {
  std::uniform_real_distribution<float> u(0, 1);
  // A green hill up to just below the road, with pines on top.
  const float hill = std::max(2.0f, s.roadY - s.ground.y - 2 - 4 * u(rnd));
  const Vec4 grassLow{0.24f, 0.44f, 0.20f, 1}, grassHigh{0.34f, 0.56f, 0.26f, 1};
  const float radius = 14 + hill * 0.35f;
  cone(b, s.ground, radius, hill + 3, 7, kTau * u(rnd), grassLow, grassHigh);
  const Vec3 top = s.ground + Vec3(0, hill, 0);
  for (int t = 0; t < 4; ++t) {
    const Vec3 at = top + s.right * (6 * (u(rnd) - 0.5f)) + s.forward * (6 * (u(rnd) - 0.5f)) - Vec3(0, 1, 0);
    const float th = 8 + 6 * u(rnd);
    const Vec4 leaf = tone({0.14f, 0.38f, 0.16f, 1}, 0.9f + 0.3f * u(rnd));
    box(b, at, s.right, s.forward, {0.3f, th * 0.2f, 0.3f}, {0.38f, 0.25f, 0.14f, 1}, {0.38f, 0.25f, 0.14f, 1});
    cone(b, at + Vec3(0, th * 0.3f, 0), th * 0.28f, th * 0.75f, 6, kTau * u(rnd), tone(leaf, 0.8f), leaf);
  }
}

void buildings(eng::MeshBuilder& b, const Site& s, std::minstd_rand& rnd) {
  std::uniform_real_distribution<float> u(0, 1);
  const float h = s.roadY - s.ground.y + 6 + 40 * u(rnd);
  // Narrow across so the side facing the road keeps its clearance; long along it.
  const Vec3 half(4 + 3 * u(rnd), h / 2, 7 + 6 * u(rnd));
  const Vec4 walls[] = {{0.62f, 0.64f, 0.70f, 1}, {0.72f, 0.62f, 0.52f, 1}, {0.50f, 0.56f, 0.64f, 1}, {0.80f, 0.78f, 0.72f, 1}};
  const Vec4 wall = walls[std::size_t(rnd() % 4)];
  box(b, s.ground, s.right, s.forward, half, wall, tone(wall, 0.7f));
  // Bands of windows facing the road, dark by day and lit at night the same: bright enough to read.
  const Vec4 glass{0.20f, 0.28f, 0.40f, 1};
  for (float y = s.ground.y + 4; y < s.ground.y + h - 2; y += 4) {
    const Vec3 c = Vec3(s.ground.x, y, s.ground.z) - s.right * (half.x + 0.05f) * 1.0f;
    b.setColor(glass);
    b.orientedQuad(c - s.forward * (half.z * 0.85f), c + s.forward * (half.z * 0.85f), c + s.forward * (half.z * 0.85f) + Vec3(0, 1.6f, 0),
                   c - s.forward * (half.z * 0.85f) + Vec3(0, 1.6f, 0), -s.right, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  }
}

void crane(eng::MeshBuilder& b, const Site& s, std::minstd_rand& rnd) {
  std::uniform_real_distribution<float> u(0, 1);
  const Vec4 yellow{0.95f, 0.72f, 0.10f, 1}, grey{0.40f, 0.42f, 0.46f, 1};
  const float h = s.roadY - s.ground.y + 25 + 15 * u(rnd);
  box(b, s.ground, s.right, s.forward, {1.2f, h / 2, 1.2f}, yellow, yellow);
  // The jib reaches out over the ground, away from the road, with its counterweight toward it.
  const Vec3 jibBase = s.ground + Vec3(0, h, 0);
  box(b, jibBase + s.right * 14.0f, s.forward, s.right, {0.7f, 0.7f, 18}, yellow, yellow);
  box(b, jibBase - s.right * 5.0f - Vec3(0, 1.5f, 0), s.right, s.forward, {2.2f, 1.5f, 1.6f}, grey, grey);
  box(b, jibBase - Vec3(0, 0, 0), s.right, s.forward, {1.4f, 1.4f, 1.4f}, grey, yellow);
}

void stand(eng::MeshBuilder& b, const Site& s, std::minstd_rand& rnd) {
  std::uniform_real_distribution<float> u(0, 1);
  // Tiered seating whose top row is level with the road, on legs down to the ground.
  const Vec4 seats[] = {{0.85f, 0.20f, 0.18f, 1}, {0.20f, 0.40f, 0.85f, 1}, {0.95f, 0.95f, 0.95f, 1}};
  const Vec3 front = Vec3(s.ground.x, s.roadY - 1, s.ground.z);
  for (int row = 0; row < 5; ++row) {
    const Vec3 at = front + s.right * (2.0f * float(row)) + Vec3(0, 1.2f * float(row), 0);
    box(b, at, s.right, s.forward, {1.0f, 0.6f, 16}, tone({0.55f, 0.56f, 0.6f, 1}, 0.9f), seats[std::size_t(row % 3)]);
  }
  for (float z : {-14.0f, 0.0f, 14.0f}) box(b, s.ground + s.forward * z, s.right, s.forward, {0.6f, (s.roadY - 1 - s.ground.y) / 2, 0.6f}, {0.45f, 0.46f, 0.5f, 1}, {0.45f, 0.46f, 0.5f, 1});
  // A roof on posts and flags along it.
  const Vec3 back = front + s.right * 9.0f;
  box(b, back, s.right, s.forward, {0.3f, 5.5f, 0.3f}, {0.8f, 0.8f, 0.82f, 1}, {0.8f, 0.8f, 0.82f, 1});
  box(b, front + s.right * 4.0f + Vec3(0, 11, 0), s.right, s.forward, {5.5f, 0.2f, 16.5f}, {0.9f, 0.9f, 0.92f, 1}, {0.85f, 0.22f, 0.2f, 1});
  const Vec4 flags[] = {{0.95f, 0.2f, 0.15f, 1}, {1.0f, 0.85f, 0.1f, 1}, {0.15f, 0.55f, 0.95f, 1}, {0.2f, 0.8f, 0.3f, 1}};
  for (int f = 0; f < 5; ++f) {
    const Vec3 pole = front + s.right * 4.0f + Vec3(0, 11.2f, 0) + s.forward * (-14.0f + 7.0f * float(f));
    box(b, pole, s.right, s.forward, {0.08f, 2.2f, 0.08f}, {0.9f, 0.9f, 0.9f, 1}, {0.9f, 0.9f, 0.9f, 1});
    box(b, pole + Vec3(0, 3.2f, 0) + s.forward * 0.9f, s.right, s.forward, {0.03f, 0.6f, 0.8f}, flags[std::size_t((f + int(rnd() % 4)) % 4)],
        flags[std::size_t(f % 4)]);
  }
}

// Three boards before a braking point: three bars, two, one.
void boards(eng::MeshBuilder& b, const Vec3& roadEdge, const Vec3& right, const Vec3& forward, int bars) {
  const Vec4 white{0.96f, 0.96f, 0.96f, 1}, red{0.86f, 0.14f, 0.12f, 1};
  box(b, roadEdge - Vec3(0, 2, 0), right, forward, {0.12f, 2.6f, 0.12f}, {0.5f, 0.5f, 0.52f, 1}, white);
  const Vec3 face = roadEdge + Vec3(0, 2.2f, 0);
  box(b, face, forward, right, {1.3f, 0.9f, 0.08f}, white, white);
  for (int i = 0; i < bars; ++i) {
    const float x = (float(i) - float(bars - 1) / 2) * 0.7f;
    box(b, face + forward * (-0.1f) + right * 0.0f + Vec3(0, 0.25f, 0) + glm::cross(Vec3(0, 1, 0), forward) * x, forward, right,
        {0.18f, 0.65f, 0.1f}, red, red);
  }
}

}  // namespace

bool isProp(ItemKind kind) { return ruleOf(kind) != nullptr; }

void addProps(eng::MeshBuilder& b, const CoursePath& path, const PlacedItem& it, float groundY, std::uint32_t seed) {
  const PropRule* rule = ruleOf(it.item.kind);
  if (!rule) return;
  std::minstd_rand rnd(seed);
  const float side = it.item.offset < 0 ? -1.0f : 1.0f;
  if (it.item.kind == ItemKind::Boards) {
    // Boards at 150, 100 and 50 m before the spot, just off the road's edge.
    for (int bars = 3; bars >= 1; --bars) {
      const float d = it.distance - 50.0f * float(bars);
      if (d < 0) continue;
      const PathSample& s = sampleAt(path, d);
      const Vec3 edge = pointAt(path, d, false) + s.right() * (side * (s.width / 2 + std::max(rule->clearance, std::abs(it.item.offset) - s.width / 2)));
      boards(b, edge, glm::normalize(Vec3(s.right().x, 0, s.right().z)), glm::normalize(Vec3(s.forward.x, 0, s.forward.z)), bars);
    }
    return;
  }
  const float spread = it.item.length > 0 ? it.item.length : rule->spread;
  const int count = std::max(1, int(spread / rule->spacing) + 1);
  std::uniform_real_distribution<float> u(0, 1);
  for (int i = 0; i < count; ++i) {
    const float d = std::clamp(it.distance + (count > 1 ? spread * float(i) / float(count - 1) : 0), 0.0f, path.length);
    const PathSample& s = sampleAt(path, d);
    Vec3 right = s.right();
    right = glm::length(Vec3(right.x, 0, right.z)) > 1e-3f ? glm::normalize(Vec3(right.x, 0, right.z)) : Vec3(1, 0, 0);
    const Vec3 fwd = glm::normalize(glm::cross(right, Vec3(0, 1, 0)));
    const float away = s.width / 2 + std::max(rule->clearance, std::abs(it.item.offset) - s.width / 2) + 6 * u(rnd);
    const Vec3 spot = pointAt(path, d, false) + right * (side * away);
    Site site{{spot.x, groundY, spot.z}, right * side, fwd * side, spot.y};
    // The props face the road: "right" in their frame points away from it.
    switch (it.item.kind) {
      case ItemKind::Rocks: rocks(b, site, rnd); break;
      case ItemKind::Trees: trees(b, site, rnd); break;
      case ItemKind::Buildings: buildings(b, site, rnd); break;
      case ItemKind::Cranes: crane(b, site, rnd); break;
      case ItemKind::Stand: stand(b, site, rnd); break;
      default: break;
    }
  }
}

}  // namespace course
