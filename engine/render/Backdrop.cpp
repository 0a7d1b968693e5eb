#include "engine/render/Backdrop.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace eng {

void Backdrop::lateUpdate() {
  // Runs after the cameras have moved this frame when it was made after them. The height is left
  // alone, so a backdrop on a moving parent keeps to that parent's level.
  const Camera* camera = Camera::main(object().scene());
  if (!camera) return;
  const Vec3 eye = camera->transform().position();
  Vec3 at = transform().position();
  at.x = eye.x;
  at.z = eye.z;
  transform().setPosition(at);
}

}  // namespace eng
