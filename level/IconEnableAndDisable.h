// Hides an icon while its own object is active, and shows it again when the object goes away.
#pragma once

#include "engine/core/Behaviour.h"

class IconEnableAndDisable : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "IconEnableAndDisable"; }

  eng::Object* icon = nullptr;

 protected:
  void onEnable() override;
  void onDisable() override;
};
