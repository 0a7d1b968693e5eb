// Marks the object whose place and facing the spatial sounds are heard from (usually the camera).
#pragma once

#include "engine/core/Component.h"

namespace eng {

class AudioListener : public Component {
 public:
  std::string_view typeName() const override { return "AudioListener"; }
  std::unique_ptr<Component> clone() const override { return std::make_unique<AudioListener>(); }

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
