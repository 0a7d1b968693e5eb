// Frame-time readout toggle and placement.
#include "level/FpsReadoutKey.h"

#include "engine/core/Engine.h"
#include <glm/gtc/matrix_transform.hpp>

#include "engine/gui/Gui.h"

// Toggles the readout on a key press, and brackets GUI drawing: a GuiPlacement without an opener
// saves and changes the matrix, one with an opener restores it.
void FpsReadoutKey::update() {
  if (readout && engine().input().getKeyDown(eng::Key::T)) readout->setActive(!readout->activeSelf());
}

void GuiPlacement::onGUI() {
  if (opener) {
    eng::Gui::setMatrix(opener->saved_);
    return;
  }
  saved_ = eng::Gui::matrix();
  const float h = float(eng::Gui::screenHeight());
  const eng::Vec2 at = offset * h;
  // Scaling comes first, so scale leaves the offset's pixels unchanged.
  eng::Gui::setMatrix(saved_ * glm::translate(eng::Mat4(1.0f), eng::Vec3(at.x, at.y, 0)) *
                      glm::scale(eng::Mat4(1.0f), eng::Vec3(scale, scale, 1)));
}
