// Component accessors and the enabled flag.
#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {

// Reaches transform, scene and engine through the owning object, so these accessors need object_
// to be set, while the enabled flag works without it.
Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is stored first, so the scene sees the new value.
  if (object_) object_->scene().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyPending_ && object_ && object_->activeInHierarchy();
}

}  // namespace eng
