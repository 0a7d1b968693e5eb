// Icon switch.
#include "level/IconEnableAndDisable.h"

#include "engine/core/Object.h"

void IconEnableAndDisable::onEnable() {
  if (icon) icon->setActive(false);
}

void IconEnableAndDisable::onDisable() {
  // A scene being torn down disables everything; the icon may already be gone.
  if (icon && !icon->isDestroyed()) icon->setActive(true);
}
