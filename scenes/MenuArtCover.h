// Keeps the menu backdrop covering its screen whatever the screen's shape: the picture keeps its
// proportions and the edges that do not fit fall off the screen, so a tall screen shows no squashed art.
#pragma once

#include "engine/core/Behaviour.h"

class MenuArtCover : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "MenuArtCover"; }

  /// The picture's width over its height.
  float aspect = 16.0f / 9.0f;

 protected:
  void onEnable() override { fit(); }
  void lateUpdate() override { fit(); }

 private:
  void fit();
};
