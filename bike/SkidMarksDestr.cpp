// Skid mark fade.
#include "bike/SkidMarksDestr.h"

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

// Takes the decal's own material instance at start and lowers its alpha on every update, while the
// destroy scheduled in start ends the object; a clone copies only the two settings.
std::unique_ptr<eng::Component> SkidMarksDestr::clone() const {
  auto c = std::make_unique<SkidMarksDestr>();
  c->destoryThisTime = destoryThisTime;
  c->alphaFade = alphaFade;
  return c;
}

void SkidMarksDestr::start() {
  if (auto* r = object().getInChildren<eng::MeshRenderer>()) skidMat = &r->instanceMaterial();
  scene().destroy(&object(), float(destoryThisTime));
}

void SkidMarksDestr::update() {
  if (!skidMat) return;
  eng::Vec4 c = skidMat->color();
  // The step is per frame: 0.001 over 180 frames takes off 0.18.
  c.a -= alphaFade;
  skidMat->setColor(c);
}
