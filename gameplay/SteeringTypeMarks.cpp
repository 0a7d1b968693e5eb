// Steering type marks.
#include "gameplay/SteeringTypeMarks.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "packages/cars/CarControls.h"

void SteeringTypeMarks::start() {
  // The car controls put their buttons into the drawer after it is built; they are looked up here.
  if (!controls && object().parent()) controls = object().parent()->get<cars::CarControls>();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Buttons already given are kept; an empty slot is looked up by its index, so slot 2 asks for
    // "SteeringType[2]". A slot still empty afterwards gets no tick.
    if (!buttons[i]) buttons[i] = object().findChild("SteeringType[" + std::to_string(i) + "]");
    if (!buttons[i]) continue;
    ticks_[i] = eng::UiBuilder::image(*buttons[i], {.name = "ChosenTick", .icon = eng::Icon::Check,
                                                    .place = {{0, 0.5f}, {30, 0}, {34, 34}}});
  }
}

void SteeringTypeMarks::lateUpdate() {
  // Without controls the choice is -1, which matches no button and equals the starting shown_, so
  // nothing is touched.
  const int chosen = controls ? controls->steeringType() : -1;
  // Ticks and colours are written only when the choice changes, so a colour set elsewhere stays
  // until the next change.
  if (chosen == shown_) return;
  shown_ = chosen;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const bool on = int(i) == chosen;
    if (ticks_[i]) ticks_[i]->setActive(on);
    if (!buttons[i]) continue;
    if (auto* image = buttons[i]->get<eng::Image>()) image->color = on ? chosenColor : otherColor;
  }
}
