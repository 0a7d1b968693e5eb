// Tyre marks laid on the ground as one strip mesh: each wheel adds a point a frame while it slides, the
// strip joins it to that wheel's last point, and the oldest pieces are reused once the buffer is full.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Mesh;
class Scene;

class SkidMarks : public Component {
 public:
  std::string_view typeName() const override { return "SkidMarks"; }
  std::unique_ptr<Component> clone() const override;

  /// An object at the origin with the marks, their mesh and a dark see-through material.
  static SkidMarks* create(Scene& scene, std::string name = "SkidMarks", int maxSegments = 600);

  /// Mark width in metres.
  float width = 0.28f;
  /// Marks float this far above the ground so they never fight with it for depth.
  float lift = 0.02f;
  /// A point closer than this to the last one is skipped (a slow slide would lay slivers).
  float minDistance = 0.12f;
  /// How dark a mark of full intensity is (its alpha).
  float opacity = 0.6f;

  /// Adds a point at a tyre's contact with the ground (normal: the ground's), 0..1 dark; last is what
  /// the previous call returned for this wheel, or -1 to start a new mark. Returns the value to pass
  /// next time (-1 when the point was too close and the mark should go on from the old one).
  int add(const Vec3& point, const Vec3& normal, float intensity, int last);
  /// Removes every mark.
  void clear();
  int segmentCount() const;
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

 private:
  struct Point {
    Vec3 position, normal, side;
    float intensity;
  };
  void writeSegment(int slot, const Point& from, const Point& to);

  std::vector<Point> points_;
  int next_ = 0;
  int maxSegments_ = 600;
  int used_ = 0;
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace eng
