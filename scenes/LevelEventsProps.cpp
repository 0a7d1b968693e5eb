// Level-event props: the finish's trigger, camera, decoration and sound on the end point, and the
// effects the cars carry.
#include <cmath>
#include <iterator>

#include "engine/anim/Animator.h"
#include "engine/anim/LoopingAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "level/FinishCameraAim.h"
#include "level/RotataionFlag.h"
#include "scenes/LevelEventsParts.h"
#include "scenes/LevelEventsSounds.h"
#include "scenes/Shapes.h"

namespace {
using eng::Object;
using eng::Vec3;
using eng::Vec4;
using shape::Kind;

constexpr Vec4 kBlack{0.05f, 0.05f, 0.06f, 1};
constexpr Vec4 kWhite{0.96f, 0.96f, 0.96f, 1};
constexpr Vec4 kConfetti[] = {{1.0f, 0.84f, 0.2f, 1}, {0.92f, 0.26f, 0.24f, 1}, {0.22f, 0.55f, 0.98f, 1},
                              {0.25f, 0.8f, 0.35f, 1}, {0.62f, 0.36f, 0.94f, 1}};

// The gate's posts stand 7 m apart each side of the end point and 7 m tall.
constexpr float kPostX = 7, kPostTop = 7;

void chequeredFlag(eng::Scene& scene, Object* parent, const char* name, float x, float lean) {
  Object* flag = scene.createObject(name, parent);
  flag->transform().setLocalPosition({x, kPostTop + 1.1f, 0});
  flag->transform().setLocalEulerAngles({0, 0, lean});
  shape::add(scene, flag, "Pole", {Kind::Cylinder, {0, 0.6f, 0}, {0.12f, 2.6f, 0.12f}, {}, kWhite});
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col)
      shape::add(scene, flag, "Square", {Kind::Box, {0.3f + 0.6f * float(col), 1.6f - 0.6f * float(row), 0}, {0.6f, 0.6f, 0.05f}, {},
                                         (row + col) % 2 ? kBlack : kWhite});
}

void confetti(eng::Scene& scene, Object* parent) {
  // Pieces fall through the gate on a loop, each a little later and further along than the last.
  constexpr int kPieces = 18;
  for (int i = 0; i < kPieces; ++i) {
    const float u = float(i) / float(kPieces);
    const Vec3 top{-6.5f + 13.0f * u, kPostTop + 2.5f + float(i % 3), -1.5f + float(i % 4)};
    Object* piece = shape::add(scene, parent, "Confetti", {Kind::Box, top, {0.35f, 0.05f, 0.22f}, {0, 30.0f * float(i), 0},
                                                          kConfetti[std::size_t(i) % std::size(kConfetti)]});
    auto* fall = piece->add<eng::LoopingAnimation>();
    fall->definition.keys = {{0, {0, 0, 0}, {0, 0, 0}}, {2.4f, {0.8f * (u - 0.5f), -kPostTop - 2.5f, 0.6f}, {540, 720, 0}}};
    fall->setTime(2.4f * float((i * 7) % kPieces) / float(kPieces));
  }
}

eng::AnimatorDef celebration() {
  using eng::AnimProperty;
  // "cal" off (the finish turns it off) makes the whole decoration bounce; nothing else shows it.
  const eng::AnimStateDef bounce{"Celebrate",
                                 {{"cal", eng::AnimTest::IsFalse, 0}},
                                 0.2f,
                                 eng::AnimEase::Smooth,
                                 {},
                                 {{0, {{"", AnimProperty::Scale, {1, 1, 1, 0}}}},
                                  {0.35f, {{"", AnimProperty::Scale, {1.06f, 1.06f, 1.06f, 0}}}},
                                  {0.7f, {{"", AnimProperty::Scale, {1, 1, 1, 0}}}}}};
  const eng::AnimStateDef rest{"Rest", {}, 0.2f, eng::AnimEase::Smooth, {{"", AnimProperty::Scale, {1, 1, 1, 0}}}};
  return {{{"Finish", 1, eng::AnimLayerBlend::Override, {bounce, rest}}}};
}
}  // namespace

FinishProps buildFinishProps(eng::Scene& scene, Object& endpoint) {
  FinishProps out;
  // 14 m wide, 6 m high, 12 m deep, standing on the end point: a car set down on it is inside.
  out.zone = scene.createObject("FinishZone", &endpoint);
  out.zone->transform().setLocalPosition({0, 3, 0});
  auto* trigger = out.zone->add<eng::BoxCollider>();
  trigger->setSize({14, 6, 12});
  trigger->setIsTrigger(true);

  // Off to the side and above, so a car arriving from either way is seen stopping under the gate; it
  // turns to keep a car that slides on in view.
  out.finalCam = scene.createObject("finalCam", &endpoint);
  out.finalCam->setTag("MainCamera");
  auto* cam = out.finalCam->add<eng::Camera>();
  cam->fieldOfView = 55;
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 3000;
  cam->depth = 1;
  out.finalCam->transform().setLocalPosition({19, 6, 16});
  out.finalCam->transform().lookAt(endpoint.transform().transformPoint({0, 3.5f, 0}));
  out.finalCam->add<FinishCameraAim>();
  out.finalCam->setActive(false);

  out.shashka = scene.createObject("shashka", &endpoint);
  chequeredFlag(scene, out.shashka, "FlagLeft", -kPostX, 12);
  chequeredFlag(scene, out.shashka, "FlagRight", kPostX, -12);
  confetti(scene, out.shashka);
  out.anim = out.shashka->add<eng::Animator>();
  out.anim->setDescription(celebration());
  out.anim->setBool("cal", true);
  out.shashka->setActive(false);

  out.winsound = scene.createObject("winsound", &endpoint);
  auto* sound = out.winsound->add<eng::AudioSource>();
  sound->clip = winSound(scene.engine());
  sound->playOnAwake = true;
  sound->volume = 0.8f;
  out.winsound->setActive(false);
  return out;
}

Object* buildBlast(eng::Scene& scene, Object& vehicle) {
  Object* blast = scene.createObject("blastobj", &vehicle);
  blast->transform().setLocalPosition({0, 1.4f, 0});
  struct Ball {
    Vec4 color;
    float grow, seconds;
  };
  // A bright core inside an orange ball inside dark smoke; each swells, then shrinks away and stays gone.
  // Sizes in metres at their largest: the fireball swallows the car, the smoke outgrows it.
  for (const Ball& b : {Ball{{1.0f, 0.95f, 0.5f, 1}, 4.5f, 0.45f}, Ball{{1.0f, 0.5f, 0.1f, 1}, 6.5f, 0.7f},
                        Ball{{0.2f, 0.18f, 0.17f, 1}, 8.5f, 1.2f}}) {
    Object* ball = shape::add(scene, blast, "Fireball", {Kind::Sphere, {0, 0, 0}, {1, 1, 1}, {}, b.color});
    auto* swell = ball->add<eng::LoopingAnimation>();
    swell->definition.mode = eng::LoopMode::Once;
    swell->definition.animatePosition = false;
    swell->definition.animateRotation = false;
    swell->definition.animateScale = true;
    swell->definition.keys = {{0, {}, {}, Vec3(0.5f)}, {b.seconds * 0.4f, {}, {}, Vec3(b.grow)}, {b.seconds, {}, {}, Vec3(0.0f)}};
  }
  blast->setActive(false);
  return blast;
}

Object* buildSparkles(eng::Scene& scene, Object& vehicle, const char* name, Vec4 color, float roofHeight) {
  Object* ring = scene.createObject(name, &vehicle);
  // A small halo hugging the roof: it stays on after a pickup, so it must read as part of the car, not
  // as debris floating over the road ahead.
  ring->transform().setLocalPosition({0, roofHeight - 0.1f, 0});
  constexpr int kSparks = 8;
  for (int i = 0; i < kSparks; ++i) {
    const float a = 6.2831853f * float(i) / float(kSparks);
    shape::add(scene, ring, "Spark", {Kind::Box, {0.45f * std::cos(a), 0.04f * float(i % 2), 0.45f * std::sin(a)}, {0.06f, 0.06f, 0.06f},
                                      {45, 45, 0}, color});
  }
  ring->add<RotataionFlag>();
  ring->setActive(false);
  return ring;
}
