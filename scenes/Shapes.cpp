// Shape pieces. Each piece is a unit mesh scaled to its size, so one mesh per kind serves every model,
// and pieces of one colour and shine share a material, so static ones merge into few batches.
#include "scenes/Shapes.h"

#include <map>
#include <memory>
#include <tuple>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrackShapes.h"

namespace shape {

namespace {
const std::shared_ptr<eng::Mesh>& unitMesh(Kind kind) {
  static const std::shared_ptr<eng::Mesh> box = eng::makeBox({{1, 1, 1}});
  // The ramp mesh stands on y = 0; pieces are placed by their centre, so add() shifts it down.
  static const std::shared_ptr<eng::Mesh> wedge = eng::makeRamp({1, 1, 1});
  static const std::shared_ptr<eng::Mesh> cylinder = eng::makeCylinder({0.5f, 1, 24, true});
  static const std::shared_ptr<eng::Mesh> wheel = [] {
    eng::WheelDef def;
    def.radius = 0.5f;
    def.width = 1;
    return eng::makeWheel(def);
  }();
  static const std::shared_ptr<eng::Mesh> sphere = eng::makeSphere({0.5f, 20, 14});
  switch (kind) {
    case Kind::Box: return box;
    case Kind::Wedge: return wedge;
    case Kind::Cylinder: return cylinder;
    case Kind::Wheel: return wheel;
    case Kind::Sphere: return sphere;
  }
  return box;
}

std::shared_ptr<eng::Material> material(const eng::Vec4& c, float smoothness, bool vertexColours) {
  using Key = std::tuple<float, float, float, float, float, bool>;
  static std::map<Key, std::shared_ptr<eng::Material>> cache;
  auto& m = cache[{c.r, c.g, c.b, c.a, smoothness, vertexColours}];
  if (!m) {
    m = eng::Material::create("Standard", c);
    m->setSmoothness(smoothness);
  }
  return m;
}
}  // namespace

static void addCollider(eng::Object& o, Kind kind) {
  // The object carries the piece's size as its scale, so every collider here is of unit size.
  switch (kind) {
    case Kind::Wedge: {
      static const auto hull = [] {
        auto mesh = std::make_shared<eng::MeshCollider::Mesh>();
        mesh->vertices = unitMesh(Kind::Wedge)->positions;
        mesh->indices = unitMesh(Kind::Wedge)->indices;
        return std::shared_ptr<const eng::MeshCollider::Mesh>(mesh);
      }();
      auto* c = o.add<eng::MeshCollider>();
      c->setConvex(true);
      c->setMesh(hull);
      break;
    }
    case Kind::Sphere: o.add<eng::SphereCollider>()->setRadius(0.5f); break;
    default: o.add<eng::BoxCollider>()->setSize({1, 1, 1}); break;
  }
}

eng::Object* add(eng::Scene& scene, eng::Object* parent, std::string name, const ShapeDef& def) {
  eng::Object* o = scene.createObject(std::move(name), parent);
  eng::Vec3 at = def.center;
  if (def.kind == Kind::Wedge) at -= eng::quatFromEuler(def.euler) * eng::Vec3(0, def.size.y / 2, 0);
  o->transform().setLocalPosition(at);
  o->transform().setLocalEulerAngles(def.euler);
  o->transform().setLocalScale(def.size);
  o->add<eng::MeshFilter>(unitMesh(def.kind));
  // Wheels carry their own tyre and rim colours; a white material keeps them.
  const eng::Vec4 tint = def.kind == Kind::Wheel ? eng::Vec4(1) : def.color;
  o->add<eng::MeshRenderer>(material(tint, def.smoothness, def.kind == Kind::Wheel), def.isStatic);
  if (def.solid) addCollider(*o, def.kind);
  return o;
}

}  // namespace shape
