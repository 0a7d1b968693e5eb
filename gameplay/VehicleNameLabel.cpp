// Vehicle name: follows the controller's vehicle on display, after the browse steps of the frame.
#include "gameplay/VehicleNameLabel.h"

#include "engine/ui/Text.h"
#include "gameplay/MAPlayUI.h"

void VehicleNameLabel::lateUpdate() {
  if (!label || !MAPlayUI::inst) return;
  const int n = MAPlayUI::inst->modleNum();
  if (n >= 0 && n < int(names.size())) label->text = names[std::size_t(n)];
}
