// Shape pieces. Each piece is a unit mesh scaled to its size, so one mesh per kind serves every model.
#include "scenes/Shapes.h"

#include "engine/core/Scene.h"

namespace shape {

eng::Object* add(eng::Scene& scene, eng::Object* parent, std::string name, const ShapeDef& def) {
  eng::Object* o = scene.createObject(std::move(name), parent);
  o->transform().setLocalPosition(def.center);
  o->transform().setLocalEulerAngles(def.euler);
  o->transform().setLocalScale(def.size);
  return o;
}

}  // namespace shape
