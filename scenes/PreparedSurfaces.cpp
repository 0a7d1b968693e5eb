/*
 * Copies the surfaces of a built course so that they can be put into another scene without
 * building them again. SurfaceCopy::of flattens the objects under a level into a list with parents
 * ahead of children, and SurfaceCopy::place walks that list in order to recreate them. The copy is
 * found through a single holder kept among the engine's generated assets.
 */
#include "scenes/PreparedSurfaces.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GeneratedAssets.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/CourseHooks.h"

std::shared_ptr<const SurfaceCopy> SurfaceCopy::of(const eng::Scene& aside, const eng::Object& level) {
  auto copy = std::make_shared<SurfaceCopy>();
  std::map<const eng::Object*, int> index{{&level, -1}};
  for (const auto& o : aside.objects()) {
    // Takes an object only if its parent is already indexed, so parents must be listed before
    // their children. The level itself is -1, meaning "directly under the level" in place().
    const auto parent = index.find(o->parent());
    if (o.get() == &level || parent == index.end()) continue;
    Piece p;
    p.name = o->name();
    p.parent = parent->second;
    p.position = o->transform().position();
    p.rotation = o->transform().rotation();
    p.placed = o->transform().localPosition() != eng::Vec3(0) || o->transform().localRotation() != eng::Quat(1, 0, 0, 0);
    for (const auto& c : o->components()) {
      const bool known = dynamic_cast<const eng::MeshFilter*>(c.get()) || dynamic_cast<const eng::MeshRenderer*>(c.get()) ||
                         dynamic_cast<const eng::MeshCollider*>(c.get());
      auto made = known ? c->clone() : nullptr;
      // One component that cannot be copied gives up the whole copy, so a course is never returned
      // with parts missing.
      if (!made) return nullptr;
      if (const auto* r = dynamic_cast<const eng::MeshRenderer*>(c.get()); r && p.name == "Tube") p.spins = !r->isStatic();
      p.components.push_back(std::move(made));
    }
    index[o.get()] = int(copy->pieces.size());
    copy->pieces.push_back(std::move(p));
  }
  return copy;
}

void SurfaceCopy::place(eng::Scene& scene, eng::Object& level, const CourseHooks& hooks) const {
  std::vector<eng::Object*> made;
  made.reserve(pieces.size());
  for (const Piece& p : pieces) {
    // The parent's index is always lower than the piece's own, so it has already been made.
    eng::Object* o = scene.createObject(p.name, p.parent < 0 ? &level : made[std::size_t(p.parent)]);
    // Filled while inactive, as the builder does, so that each collider is made once, whole.
    o->setActive(false);
    if (p.placed) {
      o->transform().setPosition(p.position);
      o->transform().setRotation(p.rotation);
    }
    // Cloned again, so the copy stays whole and can be placed more than once.
    for (const auto& c : p.components) o->attach(c->clone());
    o->setActive(true);
    if (p.spins && hooks.rotator) hooks.rotator(*o, "TubeRotation1", 1);
    made.push_back(o);
  }
}

namespace {
const char* const kHolder = "prepared course surfaces";
}

PreparedSurfaces& PreparedSurfaces::of(eng::Engine& engine) {
  // A holder made once and then changed in place: what it holds changes with the course chosen.
  return const_cast<PreparedSurfaces&>(
      *engine.module<eng::GeneratedAssets>().get<PreparedSurfaces>(kHolder, [] { return std::make_shared<PreparedSurfaces>(); }));
}

std::shared_ptr<const SurfaceCopy> PreparedSurfaces::find(eng::Engine& engine, const std::string& file) {
  // Asks first, because of() would create an empty holder.
  if (!engine.module<eng::GeneratedAssets>().has<PreparedSurfaces>(kHolder)) return nullptr;
  return of(engine).find(file);
}
