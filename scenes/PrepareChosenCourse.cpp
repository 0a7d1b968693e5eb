// The mode and level are in the store by the time the loading screen shows.
#include "scenes/PrepareChosenCourse.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GeneratedAssets.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/StaticBatcher.h"
#include "progress/GameplayMode.h"
#include "progress/ProgressKeys.h"
#include "scenes/CourseBuilder.h"
#include "scenes/PreparedSurfaces.h"

namespace {
// Queued after the trees, whose work keeps the surfaces: their meshes' coarse copies, about 6,000
// triangles a frame (a millisecond or two of simplifying).
void prepareCoarseCopies(eng::Engine& engine, const std::string& file) {
  struct Work {
    std::vector<std::shared_ptr<eng::Mesh>> meshes;
    std::size_t next = 0;
    bool listed = false;
  };
  engine.module<eng::GeneratedAssets>().queueWork([&engine, file, work = std::make_shared<Work>()] {
    if (!work->listed) {
      work->listed = true;
      const std::shared_ptr<const SurfaceCopy> surfaces = PreparedSurfaces::find(engine, file);
      if (!surfaces) return true;
      for (const SurfaceCopy::Piece& p : surfaces->pieces)
        for (const auto& c : p.components)
          if (const auto* f = dynamic_cast<const eng::MeshFilter*>(c.get()); f && f->mesh()) work->meshes.push_back(f->mesh());
      return work->meshes.empty();
    }
    std::size_t triangles = 0;
    for (; work->next < work->meshes.size() && triangles < 6000; ++work->next) {
      const std::shared_ptr<eng::Mesh>& mesh = work->meshes[work->next];
      if (eng::StaticBatcher::hasCoarse(*mesh)) continue;
      eng::StaticBatcher::coarseOf(mesh);
      triangles += mesh->triangleCount();
    }
    if (work->next < work->meshes.size()) return false;
    work->meshes.clear();
    return true;
  });
}
}  // namespace

void PrepareChosenCourse::onEnable() {
  const eng::PreferencesStore& store = engine().store();
  const auto mode = storedGameplayMode(store);
  if (!mode) return;
  const int level = store.getInt(ProgressKeys::LevelNumber);
  prepareCourseTrees(engine(), *mode, level);
  prepareCoarseCopies(engine(), courseFile(engine().app().dataPath(), *mode, level).string());
}
