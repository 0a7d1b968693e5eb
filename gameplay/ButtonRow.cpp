// Button row.
#include "gameplay/ButtonRow.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

// Spreads the active children that have a RectTransform evenly around the row's centre, closing
// them up when they exceed the width.
void ButtonRow::arrange() {
  std::vector<eng::RectTransform*> shown;
  for (eng::Object* child : object().children())
    if (child->activeSelf())
      if (auto* rect = child->get<eng::RectTransform>()) shown.push_back(rect);
  const float n = float(shown.size());
  // An empty row is never crowded, so width / n cannot divide by zero.
  const bool crowded = width > 0 && n * spacing > width;
  const float step = crowded ? width / n : spacing;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Three buttons 268 apart stand at -268, 0 and 268.
    shown[i]->anchoredPosition.x = (float(i) - (n - 1) / 2) * step;
    shown[i]->sizeDelta.x = crowded ? step - gap : buttonWidth;
  }
}
