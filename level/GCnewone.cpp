// Boost marker lookup.
#include "level/GCnewone.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void GCnewone::start() {
  Bostshashka = scene().findWithTag("booost");
  // Scenes put this behaviour only where a boost marker exists; one without it would be a scene mistake.
  if (!Bostshashka) {
    eng::logWarning("GCnewone: no active object tagged \"booost\"");
    return;
  }
  if (eng::Object* marker = Bostshashka->child(0)) marker->setActive(true);
}
