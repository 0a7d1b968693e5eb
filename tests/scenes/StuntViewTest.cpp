// The slow-motion view of every Ramps course: from its level's "stunt_point_One", a car anywhere along
// the first stunt stretch (on the road or in the flight over a gap) stands at least 8 % of the screen
// high, so the player still sees what to steer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "gameplay/LevelPlacement.h"
#include "level/CourseFile.h"
#include "level/CoursePath.h"
#include "scenes/CourseBuilder.h"

namespace {
using eng::Vec3;

// The screen height, as a share of the screen, of a car-sized box at a sample seen from eye with a
// vertical field of view of fovDeg (the chase camera's).
float screenShare(const Vec3& eye, const PathSample& s, const Vec3& centre, float fovDeg) {
  const Vec3 half(0.9f, 0.75f, 2.1f);  // a small car: 1.8 m wide, 1.5 m high, 4.2 m long
  const Vec3 f = glm::normalize(centre - eye);
  const Vec3 r = glm::normalize(glm::cross(Vec3(0, 1, 0), f));
  const Vec3 u = glm::cross(f, r);
  const float t = std::tan(fovDeg * 0.5f * 3.14159265f / 180);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 p = centre + s.right() * ((i & 1 ? 1 : -1) * half.x) + s.up * ((i & 2 ? 1 : -1) * half.y) +
                   s.forward * ((i & 4 ? 1 : -1) * half.z);
    const float y = glm::dot(p - eye, u) / (glm::dot(p - eye, f) * t);
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  return (hi - lo) / 2;
}

TEST(StuntView, EveryRampsGlideKeepsTheCarAtLeastAnEighthOfTheScreenHigh) {
  const char* src = std::getenv("SD_SOURCE_DIR");
  if (!src) GTEST_SKIP() << "SD_SOURCE_DIR not set";
  const auto rows = levelPlacements(GameplayMode::Ramps);
  for (int n = 0; n < int(rows.size()); ++n) {
    const auto file = courseFile(std::filesystem::path(src) / "data", GameplayMode::Ramps, n);
    const CourseParseResult r = loadCourseFile(file.string());
    ASSERT_TRUE(r.course) << r.error;
    const CoursePath path = layCourse(*r.course, courseStartPose(), {rows[std::size_t(n)].endpoint, rows[std::size_t(n)].endpointYaw});
    const auto stunt = std::find_if(path.items.begin(), path.items.end(), [](const PlacedItem& i) { return i.item.kind == ItemKind::Stunt; });
    ASSERT_NE(stunt, path.items.end()) << file << " has no stunt stretch";
    const Vec3 eye = course::stuntViewpoint(path);
    const float len = stunt->item.length > 0 ? stunt->item.length : 40;
    float least = 1;
    for (float d = stunt->distance; d <= stunt->distance + len; d += 1) {
      const PathSample& s = sampleAt(path, d);
      least = std::min(least, screenShare(eye, s, pointAt(path, d, false) + s.up * 0.75f, 60));
    }
    EXPECT_GE(least, 0.08f) << file << ": the car shrinks to " << least * 100 << " % of the screen";
  }
}

}  // namespace
