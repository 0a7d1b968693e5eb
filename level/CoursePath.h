// A course laid out in the world: its centre line sampled every few metres, with the surface, width,
// lane and speed at each sample, and the world pose of every item. The builder makes geometry from it
// and the autopilot drives along it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "level/CourseFile.h"

/// A place on flat ground and the way it faces: yaw in degrees, 0 along +z, 90 along +x.
struct CoursePose {
  eng::Vec3 position{0.0f};
  float yaw = 0;
};

enum class Surface { Road, Kicker, Gap, Landing, Beam, HalfPipe, Tube, Loop, Finish };

struct PathSample {
  /// Centre of the driving surface.
  eng::Vec3 position{0.0f};
  eng::Vec3 forward{0, 0, 1};
  /// Out of the surface (turned by banking, upside down at a loop's top).
  eng::Vec3 up{0, 1, 0};
  float width = 14;
  /// Metres along the centre line from the course's start.
  float distance = 0;
  int piece = 0;
  Surface surface = Surface::Road;
  /// What the autopilot aims for here, km/h.
  float speedKmh = 150;
  /// Where the autopilot drives, metres right of the centre.
  float lane = 0;
  /// Pipe radius for half-pipes and tubes.
  float radius = 0;

  eng::Vec3 right() const { return glm::normalize(glm::cross(up, forward)); }
};

struct PlacedItem {
  CourseItem item;
  int piece = 0;
  eng::Vec3 position{0.0f};
  eng::Vec3 forward{0, 0, 1};
  eng::Vec3 up{0, 1, 0};
  /// Road width there.
  float roadWidth = 14;
  /// Metres along the centre line from the course's start.
  float distance = 0;
  /// For a stunt stretch: where it ends.
  eng::Vec3 endPosition{0.0f};
};

/// How long a stunt stretch runs: its own length, or 40 m when the file gives none.
inline float stuntLength(const CourseItem& item) { return item.length > 0 ? item.length : 40; }

struct CoursePath {
  std::vector<PathSample> samples;
  std::vector<PlacedItem> items;
  /// Where each piece's samples begin (index into samples), one per piece, and the end of the last.
  std::vector<std::size_t> pieceStart;
  float length = 0;
  eng::Vec3 lowest{0.0f}, highest{0.0f};
  /// Steepest grade of the road that joins the pieces to the finish (rise over run).
  float finishGrade = 0;
  /// Things a designer should know (a steep join, a jump that asks more than the car has).
  std::vector<std::string> warnings;
  /// Set when the pieces cannot be laid (a jump whose landing cannot be reached, say).
  std::string error;
};

/// Lays the course from the start pose (the end of the start deck) to the finish: the last piece runs
/// to the end point and arrives along its heading.
CoursePath layCourse(const CourseDef& course, const CoursePose& start, const CoursePose& finish);

/// Unit vector of a yaw in degrees.
eng::Vec3 yawForward(float yawDegrees);

/// The autopilot's questions: nearest sample to a point (searching from a hint), and a point at a
/// distance along the line, lane included.
std::size_t nearestSample(const CoursePath& path, const eng::Vec3& point, std::size_t hint);
eng::Vec3 pointAt(const CoursePath& path, float distance, bool withLane = true);
const PathSample& sampleAt(const CoursePath& path, float distance);

/// Length of the run-out beyond the end point, and of the flat deck before it.
inline constexpr float kFinishDeckBefore = 50;
inline constexpr float kFinishRunOut = 70;
