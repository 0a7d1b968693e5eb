// Scene object hierarchy and activation.
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

// Keeps the object tree, each object's components and its effective active state. Components are
// owned here, while parent and child links are plain pointers. An object is active in the
// hierarchy only if its own flag and its parent's effective state are both set, so setActive() and
// setParent() both end in refreshActive(), which passes changes down and tells the scene.
Object::Object(Scene& scene, std::string name, unsigned id) : scene_(scene), name_(std::move(name)), id_(id) {}

Object::~Object() = default;

Component* Object::attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  components_.push_back(std::move(component));
  scene_.componentAttached(*this, *raw);
  return raw;
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::refreshActive(bool parentActive) {
  const bool now = activeSelf_ && parentActive;
  // An unchanged result ends the walk, since the descendants already reflect it.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    scene_.activationChanged(*this, true);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(true);
  } else {
    // Children go first when deactivating, the reverse of activation, so the scene hears of a
    // parent's shutdown after that of its subtree.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(false);
    scene_.activationChanged(*this, false);
  }
}

Object* Object::findChild(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    // For "a/b" the first pass finds child "a" and leaves "b" for the next. An empty path returns
    // this object itself.
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (Object* c : at->children_)
      if (!c->isDestroyed() && c->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

bool Object::isDescendantOf(const Object& other) const {
  for (const Object* o = parent_; o; o = o->parent_)
    if (o == &other) return true;
  return false;
}

void Object::setParent(Object* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent == this || (parent && parent->isDescendantOf(*this))) {
    logError("Object::setParent(): " + name_ + " cannot become a child of itself or of its own descendant");
    return;
  }
  // The world pose must be read before parent_ changes, because it depends on the old parent.
  // Likewise, the watcher counts are taken off the old ancestors before the new ones receive them.
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  transform_.countWatchersAbove(parent_, -1);
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  transform_.countWatchersAbove(parent_, +1);
  if (worldPositionStays) transform_.keepWorldPose(worldPos, worldRot);
  if (transform_.watchedBelow_) transform_.notify(true);
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

}  // namespace eng
