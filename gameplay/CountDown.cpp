// Countdown.
#include "gameplay/CountDown.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

// Counts timeLeft down in scaled game time, shows it rounded, and below 1 shows "GO" and schedules
// Timer a second ahead. Timer clears the display and disables the component, which ends the
// updates.
void CountDown::start() {
  if (StartingPanel) StartingPanel->setActive(true);
  if (audio) audio->setEnabled(true);
}

void CountDown::update() {
  timeLeft -= kRate * engine().time().deltaTime();
  // nearbyint rounds halves to the even neighbour: 2.5 shows 2, 1.5 shows 2.
  if (text) text->text = std::to_string(static_cast<long>(std::nearbyint(timeLeft)));
  // drivingInputAllowed tests the same threshold, so change both together or the controls unlock
  // before or after "GO".
  if (timeLeft < 1) {
    if (text) {
      text->fontSize = kGoFontSize;
      text->text = "GO";
    }
    invoke("Timer", 1.0f);
  }
}

void CountDown::Timer() {
  if (audio) audio->setEnabled(false);
  if (text) text->object().setActive(false);
  if (StartingPanel) StartingPanel->setActive(false);
  engine().time().setTimeScale(1);
  setEnabled(false);
}

void CountDown::bind(eng::Bindings& b) { b.op("Timer", &CountDown::Timer); }
