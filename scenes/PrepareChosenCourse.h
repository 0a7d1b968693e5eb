// On the menu's loading screen: when it shows, the chosen level's course has its collider trees built in
// the frames of the loading bar, then its surfaces' coarse copies (what the static batches' first build
// would make), so that the gameplay scene's first frame does neither.
#pragma once

#include "engine/core/Behaviour.h"

class PrepareChosenCourse : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "PrepareChosenCourse"; }

 protected:
  void onEnable() override;
};
