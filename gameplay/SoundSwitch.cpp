// Sound switch.
#include "gameplay/SoundSwitch.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "progress/ProgressKeys.h"

namespace {
// A store that has no sound entry yet counts as on; otherwise any value but zero does.
bool soundOn(const eng::PreferencesStore& store) {
  return !store.hasKey(ProgressKeys::Sound) || store.getFloat(ProgressKeys::Sound) != 0.0f;
}
}  // namespace

void SoundSwitch::toggleSound() {
  eng::PreferencesStore& store = engine().store();
  const float volume = soundOn(store) ? 0.0f : 1.0f;
  // Stored before refresh, because the caption is worked out from the store and not from the
  // volume set here.
  store.setFloat(ProgressKeys::Sound, volume);
  engine().setListenerVolume(volume);
  refresh();
}

void SoundSwitch::refresh() {
  if (caption) caption->text = soundOn(engine().store()) ? "SOUND ON" : "SOUND OFF";
}

void SoundSwitch::bind(eng::Bindings& b) { b.op("toggleSound", &SoundSwitch::toggleSound); }
