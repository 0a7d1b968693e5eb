// Fail reason.
#include "gameplay/FailReason.h"

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

std::string_view failCauseText(FailCause cause) {
  switch (cause) {
    case FailCause::FellOff: return "FELL OFF";
    case FailCause::Spikes: return "SPIKES";
    case FailCause::Wrecked: return "WRECKED";
    case FailCause::OutOfHealth: return "OUT OF HEALTH";
  }
  return "WRECKED";
}

void FailReason::report(eng::Scene& scene, FailCause cause) {
  // The fail panel is closed while the run goes on, so its behaviour is looked up active or not.
  auto* reason = static_cast<FailReason*>(scene.findBehaviourByType("FailReason"));
  if (!reason || reason->reported_) return;
  reason->reported_ = true;
  const std::string text(failCauseText(cause));
  if (reason->label) reason->label->text = text;
  if (reason->hitText) reason->hitText->text = text + "!";
}
