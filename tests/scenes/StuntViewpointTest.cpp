// The slow-motion glide on every Impossible and Death course keeps the car large: the camera closes in
// on the level's viewpoint at three times the game's frame time a frame while looking at the car, and
// the car's height on screen stays above 8 % of the screen all the way along the stunt stretch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "gameplay/LevelPlacement.h"
#include "level/CourseFile.h"
#include "level/CoursePath.h"
#include "scenes/CourseBuilder.h"
#include "scenes/StuntViewpoint.h"

namespace {
constexpr float kFieldOfView = 60;
// The free car's height; the car seen from above also shows some of its length, so this is the worst.
constexpr float kCarHeight = 1.5f;

// The smallest share of the screen's height the car takes during the glide through the stretch.
float smallestShare(const CoursePath& path, const PlacedItem& stunt, const eng::Vec3& point, float speed) {
  const float begin = path.samples[path.pieceStart[std::size_t(stunt.piece)]].distance + stunt.item.at;
  const float end = begin + (stunt.item.length > 0 ? stunt.item.length : 40);
  const float frame = 0.3f / 60;  // game seconds of a frame at 60 frames a second in slow motion
  const PathSample& first = sampleAt(path, begin);
  eng::Vec3 camera = first.position - first.forward * 7.0f + first.up * 3.0f;  // where the chase camera was
  float smallest = 1;
  for (float d = begin; d < end; d += speed * frame) {
    camera += (point - camera) * std::min(1.0f, frame * 3);
    const float distance = glm::length(pointAt(path, d, false) + eng::Vec3(0, 0.7f, 0) - camera);
    smallest = std::min(smallest, kCarHeight / (2 * distance * std::tan(glm::radians(kFieldOfView / 2))));
  }
  return smallest;
}
}  // namespace

TEST(StuntViewpoint, TheGlideKeepsTheCarAboveEightPercentOfTheScreen) {
  const char* src = std::getenv("SD_SOURCE_DIR");
  ASSERT_TRUE(src) << "SD_SOURCE_DIR names the source tree";
  for (GameplayMode mode : {GameplayMode::Impossible, GameplayMode::Death}) {
    const auto rows = levelPlacements(mode);
    for (std::size_t n = 0; n < rows.size(); ++n) {
      const std::filesystem::path file = courseFile(std::filesystem::path(src) / "data", mode, int(n));
      const CourseParseResult parsed = loadCourseFile(file.string());
      ASSERT_TRUE(parsed.course) << parsed.error;
      const CoursePath path = layCourse(*parsed.course, courseStartPose(), {rows[n].endpoint, rows[n].endpointYaw});
      const eng::Vec3 point = course::stuntViewpoint(path);
      for (const PlacedItem& it : path.items) {
        if (it.item.kind != ItemKind::Stunt) continue;
        // From a slow arrival to a fast one.
        for (float kmh : {70.0f, 110.0f, 150.0f})
          EXPECT_GE(smallestShare(path, it, point, kmh / 3.6f), 0.08f) << file.filename() << " at " << kmh << " km/h";
        break;  // only the first stretch of a run glides to the viewpoint (the later ones hold the camera)
      }
    }
  }
}
