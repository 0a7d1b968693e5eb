// The editor's 3D course: laid out anew on every change (cheap), with only the geometry of the changed
// piece and the pieces after it made again, so a change on a long course shows at once.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "level/CourseFile.h"
#include "level/CoursePath.h"

namespace eng {
class Object;
class Scene;
}  // namespace eng

struct EditorSelection;

class EditorCourseView {
 public:
  EditorCourseView(eng::Scene& scene, eng::Object& root);

  /// Lays the course and makes the geometry of pieces from `from` on (everything when the look
  /// changed or nothing was built yet).
  void rebuild(const CourseDef& course, std::size_t from);
  /// Marks the selected piece (or item) with glowing rails.
  void highlight(const EditorSelection& selection);

  const CoursePath& path() const { return path_; }
  /// The middle of a piece's road and how long it is, for the camera to look at.
  eng::Vec3 pieceCentre(std::size_t piece) const;
  float pieceLength(std::size_t piece) const;
  /// Where an item of a piece stands, when it was placed.
  std::optional<eng::Vec3> itemPosition(std::size_t piece, std::size_t item) const;
  /// How many pieces have geometry now (tests and the bench).
  std::size_t builtPieces() const { return pieces_.size(); }

 private:
  void buildPiece(const CourseDef& course, std::size_t piece);
  void buildSurroundings(const CourseDef& course);

  eng::Scene& scene_;
  eng::Object& root_;
  CoursePath path_;
  std::vector<eng::Object*> pieces_;
  eng::Object* surroundings_ = nullptr;
  eng::Object* highlight_ = nullptr;
  eng::Object* beacon_ = nullptr;
  std::optional<CourseLookDef> look_;
  std::optional<CourseTheme> theme_;
  float width_ = 0;
};
