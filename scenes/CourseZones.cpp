// Kill zones.
#include "scenes/CourseZones.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"

namespace course {

using eng::Object;
using eng::Vec3;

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

namespace {
float yawOf(const Vec3& f) { return std::atan2(f.x, f.z) * 57.2957795f; }
}  // namespace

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
    // A stretch ends after 40 m, a few degrees of turn or 1.5 m of climb or fall, so that its box sits
    // close under all of its road.
    float high = std::max(s[i].position.y, s[j].position.y);
    auto flat = [](const Vec3& f) { return glm::normalize(Vec3(f.x, 0, f.z)); };
    while (j + 1 < s.size() && s[j].surface != Surface::Loop && s[j].surface != Surface::Tube &&
           s[j + 1].distance - s[i].distance < 40 && glm::dot(flat(s[j + 1].forward), flat(s[i].forward)) > 0.995f &&
           std::max(high, s[j + 1].position.y) - std::min(low, s[j + 1].position.y) < 1.5f) {
      ++j;
      low = std::min(low, s[j].position.y);
      high = std::max(high, s[j].position.y);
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

}  // namespace course
