// Distant scenery that is never reached: keeps its object centred under the main camera in x and z, so
// hills on the horizon stay on the horizon however far the player drives.
#pragma once

#include "engine/core/Behaviour.h"

namespace eng {

class Backdrop : public Behaviour {
 public:
  std::string_view typeName() const override { return "Backdrop"; }

 protected:
  void lateUpdate() override;
};

}  // namespace eng
