// Parent-chain snapshots compared field by field; cheaper than building world matrices every step.
#include "engine/physics/PoseWatch.h"

#include "engine/core/Object.h"

namespace eng {

void PoseWatch::snapshot(const Object& object, const Object* stop) {
  levels_.clear();
  for (const Object* o = &object; o && o != stop; o = o->parent()) {
    const Transform& t = o->transform();
    levels_.push_back({o, o->parent(), t.localPosition(), t.localRotation(), t.localScale()});
  }
}

bool PoseWatch::changed(const Object& object, const Object* stop) const {
  std::size_t i = 0;
  for (const Object* o = &object; o && o != stop; o = o->parent(), ++i) {
    if (i >= levels_.size()) return true;
    const Level& l = levels_[i];
    const Transform& t = o->transform();
    if (l.object != o || l.parent != o->parent() || l.position != t.localPosition() || l.rotation != t.localRotation() ||
        l.scale != t.localScale())
      return true;
  }
  return i != levels_.size();
}

ChainTransform chainTransform(const Object& object, const Object* ancestor) {
  ChainTransform c;
  for (const Object* o = &object; o && o != ancestor; o = o->parent()) {
    const Transform& t = o->transform();
    // Apply this level's local transform on top of what was gathered below it.
    c.position = t.localPosition() + t.localRotation() * (t.localScale() * c.position);
    c.rotation = t.localRotation() * c.rotation;
    c.scale = t.localScale() * c.scale;
  }
  c.rotation = glm::normalize(c.rotation);
  return c;
}

}  // namespace eng
