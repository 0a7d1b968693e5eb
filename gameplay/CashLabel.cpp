// Cash label.
#include "gameplay/CashLabel.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "progress/ProgressKeys.h"

// Reads the stored cash on each call but rewrites the label only when the figure has changed.
void CashLabel::refresh() {
  if (!label) return;
  const int cash = engine().store().getInt(ProgressKeys::Cashin);
  if (shown_ == cash) return;
  shown_ = cash;
  label->text = prefix + std::to_string(cash);
}
