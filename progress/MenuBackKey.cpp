// Menu back key.
#include "progress/MenuBackKey.h"

#include "engine/core/Engine.h"
#include "progress/LGENQ.h"

namespace {
bool shown(const eng::Object* o) { return o && o->activeInHierarchy(); }
}  // namespace

void MenuBackKey::update() {
  if (engine().input().getKeyDown(eng::Key::Escape)) back();
}

void MenuBackKey::back() {
  if (!menu) return;
  LGENQ& m = *menu;
  if (shown(m.QuitPanel)) return m.OnQuitNo();
  if (shown(m.LoadingPanel)) return m.cancelLoading();
  for (eng::Object* list : {m.Ramptrack, m.Impossibletrack, m.DeathTrack})
    if (shown(list)) {
      // One screen back is the mode panel, even when the list opened straight from a run.
      list->setActive(false);
      if (m.modeSelection) m.modeSelection->setActive(true);
      return;
    }
  if (shown(m.modeSelection)) return m.LevelBackbtn();
  if (shown(m.MainPanel)) return m.OnQuit();
}
