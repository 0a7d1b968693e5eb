// What a car throws off as it is driven: tyre smoke and skid marks while it slides, dust and sparks
// when it lands hard, a flame from its exhausts while a nitro shove lasts, and speed streaks when fast.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {
class ParticleSystem;
class Rigidbody;
class SkidMarks;
}  // namespace eng

namespace cars {

class CarController;

class CarEffects : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "CarEffects"; }
  void dumpFields(eng::JsonWriter& j) const override;

  CarController* car = nullptr;
  /// Shared by every car of the scene: one for smoke and dust (alpha), one for flames, sparks and
  /// streaks (additive), and the marks on the ground.
  eng::ParticleSystem* smoke = nullptr;
  eng::ParticleSystem* glow = nullptr;
  eng::SkidMarks* skids = nullptr;
  /// Exhaust ends in the car's frame; the flame leaves them backwards.
  std::vector<eng::Vec3> exhausts;

  /// A gain of this much forward speed within one physics step is a shove (a nitro pickup), not the engine.
  float shoveSpeed = 5;
  float flameSeconds = 1.6f;
  /// Landing after this long in the air, falling at least this fast, throws dust; sparks when harder.
  float minAirSeconds = 0.3f;
  float dustFallSpeed = 4;
  float sparkFallSpeed = 9;
  /// Streaks show above this speed (m/s) and while the flame burns.
  float streakSpeed = 30;

  float flameLeft() const { return flame_; }
  /// How strongly (0..1) each wheel slides this frame: front left, front right, rear left, rear right.
  const std::array<float, 4>& slide() const { return slide_; }
  int landings() const { return landings_; }

 protected:
  void start() override;
  void fixedUpdate() override;
  void lateUpdate() override;

 private:
  void land(float fallSpeed);

  eng::Rigidbody* body_ = nullptr;
  eng::Vec3 lastVelocity_{0.0f};
  bool haveLast_ = false;
  float flame_ = 0;
  float airTime_ = 0;
  float fallSpeed_ = 0;
  int landings_ = 0;
  std::array<float, 4> slide_{};
  std::array<int, 4> marks_{-1, -1, -1, -1};
  float streakCarry_ = 0;
};

}  // namespace cars
