// The pieces the level events show: their screens on the game canvas and their props in the world.
#pragma once

#include "engine/core/Math.h"

namespace eng {
class Animator;
class Object;
class Scene;
class Slider;
class Text;
}  // namespace eng

struct LevelEventsUi {
  eng::Object* FailText = nullptr;
  eng::Object* PointsAdded = nullptr;
  eng::Object* ParkingBar = nullptr;
  eng::Slider* PBar = nullptr;
  eng::Object* CompletePanel = nullptr;
  eng::Object* PointsPanel = nullptr;
  eng::Slider* TimeSlider = nullptr;
  eng::Slider* StuntsSlider = nullptr;
  eng::Slider* BonusSlider = nullptr;
  eng::Text* TTimeText = nullptr;
  eng::Text* SStuntsText = nullptr;
  eng::Text* BBonusText = nullptr;
  eng::Text* cashEarned = nullptr;
};

/// The failure text, the flag indicator, the parking bar and the score card. The score card goes into
/// the level-complete screen above its dialog, which moves down to make room.
LevelEventsUi buildLevelEventsUi(eng::Object& canvasRoot);

struct FinishProps {
  eng::Object* zone = nullptr;
  eng::Object* finalCam = nullptr;
  eng::Object* shashka = nullptr;
  eng::Object* winsound = nullptr;
  eng::Animator* anim = nullptr;
};

/// The finish trigger, finish camera, decoration and win sound, riding on the end point.
FinishProps buildFinishProps(eng::Scene& scene, eng::Object& endpoint);

/// A fireball on the vehicle, hidden until the spikes set it off.
eng::Object* buildBlast(eng::Scene& scene, eng::Object& vehicle);
/// A ring of sparkles circling over the vehicle's roof, hidden until a zone switches it on.
eng::Object* buildSparkles(eng::Scene& scene, eng::Object& vehicle, const char* name, eng::Vec4 color, float roofHeight);
