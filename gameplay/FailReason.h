// The fail panel's line saying what ended the run. The first cause reported in a run is the one shown:
// a car blown off by spikes that then falls into a kill zone failed on the spikes.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace eng {
class Scene;
class Text;
}  // namespace eng

enum class FailCause { FellOff, Spikes, Wrecked, OutOfHealth };

std::string_view failCauseText(FailCause cause);

class FailReason : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "FailReason"; }

  eng::Text* label = nullptr;
  /// The large line shown at the hit, which names the cause too.
  eng::Text* hitText = nullptr;

  /// Tells the scene's fail panel, if it has one, why the run failed.
  static void report(eng::Scene& scene, FailCause cause);
  bool reported() const { return reported_; }

 private:
  bool reported_ = false;
};
