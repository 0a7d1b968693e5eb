// Sound button visibility at menu start. The controller only flips the buttons when pressed, so without
// this a menu opened with sound off would show the "sound on" button.
#include "progress/SoundButtons.h"

#include "engine/core/Engine.h"
#include "progress/ProgressKeys.h"

void SoundButtons::start() {
  const bool on = engine().store().getFloat(ProgressKeys::Sound) != 0.0f;
  if (soundoffbtn) soundoffbtn->setActive(on);
  if (soundonbtnb) soundonbtnb->setActive(!on);
}
