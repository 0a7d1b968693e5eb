// Run summary.
#include "level/RunSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/ui/Text.h"
#include "gameplay/MAPlayUI.h"
#include "level/LGParkingbarScrip.h"
#include "level/player_Car.h"
#include "progress/ProgressKeys.h"

namespace {
bool shown(const eng::Object* o) { return o && o->activeInHierarchy(); }
void setText(eng::Text* t, const std::string& s) {
  if (t) t->text = s;
}
}  // namespace

std::string RunSummary::bestTimeKey(int mode, int level) {
  return "best_time_" + std::to_string(mode) + "_" + std::to_string(level);
}

std::string RunSummary::clockText(double seconds) {
  const long tenths = std::lround(std::max(0.0, seconds) * 10);
  char out[32];
  std::snprintf(out, sizeof out, "%ld:%02ld.%ld", tenths / 600, tenths / 10 % 60, tenths % 10);
  return out;
}

void RunSummary::update() {
  if (!controller) return;
  if (!running_ && !finished_ && shown(controller->RcPanel) && !shown(countdownPanel)) {
    running_ = true;
    cashAtStart_ = engine().store().getInt(ProgressKeys::Cashin);
  }
  if (running_ && LGParkingbarScrip::reachedIn(scene())) finish();
  // The clock counts driving only: the pause panel and the failure screens hide the controls.
  if (running_ && shown(controller->RcPanel)) seconds_ += engine().time().deltaTime();
  // The score card pays in steps after the panel is up; the figure follows it.
  if (finished_) show();
}

void RunSummary::finish() {
  running_ = false;
  finished_ = true;
  eng::PreferencesStore& store = engine().store();
  // Read before the finish raises "level_number" for the next level.
  const std::string key = controller->customRun ? controller->customRun->bestKey
                                                : bestTimeKey(store.getInt(ProgressKeys::Mode), store.getInt(ProgressKeys::LevelNumber));
  // An edited or damaged best (not a positive number) counts as none, or no run could ever beat it.
  const double stored = store.hasKey(key) ? double(store.getFloat(key)) : 0.0;
  const bool best = !(std::isfinite(stored) && stored > 0) || seconds_ < stored;
  if (best) store.setFloat(key, float(seconds_));
  if (newBest) newBest->setActive(best);
  setText(timeText, clockText(seconds_));
  setText(bestText, "BEST " + clockText(store.getFloat(key)));
  // The bike counts neither flags nor stunt zones; it shows none.
  const int n = controller->modleNum();
  const eng::Object* vehicle = n >= 0 && n < int(controller->CarModle.size()) ? controller->CarModle[std::size_t(n)] : nullptr;
  const player_Car* car = vehicle ? vehicle->get<player_Car>() : nullptr;
  setText(flagsText, std::to_string(car ? car->flagsTaken() : 0));
  setText(stuntsText, std::to_string(car ? car->stuntZonesEntered() : 0));
}

void RunSummary::show() {
  const int earned = std::max(0, engine().store().getInt(ProgressKeys::Cashin) - cashAtStart_);
  if (shownCash_ == earned) return;
  shownCash_ = earned;
  setText(cashText, "+" + std::to_string(earned));
}

void RunSummary::dumpFields(eng::JsonWriter& j) const {
  j.field("running", running_).field("finished", finished_).field("seconds", seconds_);
}
