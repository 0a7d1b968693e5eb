// The chosen course's surfaces as made aside during the menu's loading bar, kept so that the level's
// first activation places copies of them instead of making them again (the longest part of a
// course's build). One course is kept: the one last chosen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Component;
class Engine;
class Object;
class Scene;
}  // namespace eng

struct CourseHooks;

/// What the surfaces' builder made under a level, object by object in the order it made them.
struct SurfaceCopy {
  struct Piece {
    std::string name;
    int parent = -1;  // an earlier piece, or -1 for the level itself
    bool placed = false;  // given a pose of its own in the world (else it keeps the local origin)
    eng::Vec3 position{0};
    eng::Quat rotation{1, 0, 0, 0};
    bool spins = false;  // a tube that turns about the road
    std::vector<std::unique_ptr<eng::Component>> components;
  };
  std::vector<Piece> pieces;

  /// Copies what lies under level in a scene that was never opened; null when a piece holds a kind of
  /// component this copy does not know (that course is then built as usual).
  static std::shared_ptr<const SurfaceCopy> of(const eng::Scene& aside, const eng::Object& level);
  /// Makes the pieces under level, as the builder would have, with the hooks a spinning tube gets.
  void place(eng::Scene& scene, eng::Object& level, const CourseHooks& hooks) const;
};

/// The one course's surfaces kept; it lives among the engine's generated assets.
class PreparedSurfaces {
 public:
  static PreparedSurfaces& of(eng::Engine& engine);
  /// The surfaces kept for this course file, if any (makes no holder).
  static std::shared_ptr<const SurfaceCopy> find(eng::Engine& engine, const std::string& file);
  void keep(std::string file, std::shared_ptr<const SurfaceCopy> surfaces) {
    file_ = std::move(file);
    surfaces_ = std::move(surfaces);
  }
  /// The surfaces of this course file if they were prepared, else null.
  std::shared_ptr<const SurfaceCopy> find(const std::string& file) const { return file == file_ ? surfaces_ : nullptr; }

 private:
  std::string file_;
  std::shared_ptr<const SurfaceCopy> surfaces_;
};
