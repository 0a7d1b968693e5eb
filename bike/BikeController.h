// The motorbike: drive and brake torques, steering limit by speed, drag, tyre grip, and the rider's weight
// as moves of the centre of mass; shown speed, engine speed and gear, ESP, reverse, crash and restarts;
// the wheel visuals and spring restoration; and its on-screen readout.
#pragma once

#include <vector>

#include "bike/KeyCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace eng {
class WheelCollider;
class Rigidbody;
class Transform;
class Material;
}  // namespace eng

class controlHub;

class BikeController : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "BikeController"; }
  void dumpFields(eng::JsonWriter& j) const override;

  eng::WheelCollider* coll_frontWheel = nullptr;
  eng::WheelCollider* coll_rearWheel = nullptr;
  eng::Object* meshFrontWheel = nullptr;
  eng::Object* meshRearWheel = nullptr;
  bool crashed = false;
  float crashAngle01 = 70;
  float crashAngle02 = 290;
  float crashAngle03 = 70;
  float crashAngle04 = 290;
  /// The centre-of-mass marker, a child of the bike; its local position is the body's centre of mass.
  eng::Transform* CoM = nullptr;
  float normalCoM = -0.6f;
  float CoMWhenCrahsed = 0.3f;
  eng::Transform* rearPendulumn = nullptr;
  eng::Transform* steeringWheel = nullptr;
  eng::Transform* suspensionFront_down = nullptr;
  /// Steering limit in degrees by speed in km/h: 20 at a standstill easing to 1 at 100.
  KeyCurve wheelbarRestrictCurve{{{0, 20, 0, 0}, {100, 1, 0, 0}}};
  float bikeSpeed = 0;
  bool isReverseOn = false;
  float frontBrakePower = 100;
  float EngineTorque = 85;
  float airRes = 1;
  float MaxEngineRPM = 9000;
  float EngineRedline = 9500;
  float MinEngineRPM = 3000;
  float EngineRPM = 0;
  std::vector<float> GearRatio{11, 8, 6.2f, 5, 4.2f, 3.6f};
  int CurrentGear = 0;
  eng::Rigidbody* m_body = nullptr;
  /// Where a full restart puts the bike, in world space.
  eng::Vec3 fullRestartPosition{0, 1, -11};
  /// The readout is part of the bike's controls: drawn only while this panel is shown (null: always).
  eng::Object* readoutPanel = nullptr;

  void ShiftGears();
  void ApplyLocalPositionToVisuals(eng::WheelCollider* collider);
  void RearSuspensionRestoration();
  void FrontSuspensionRestoration(int sprWeakness);

  bool ESPOn() const { return ESP; }
  bool frontWheelInAir() const { return isFrontWheelInAir; }
  float steeringLimit() const { return tempMaxWheelAngle; }

 protected:
  void start() override;
  void fixedUpdate() override;
  void onGUI() override;

 private:
  // The step's stages, in order.
  void engineAndGear(const controlHub& hub);
  void followColliders();
  eng::Vec3 airResistance();
  void drive(const controlHub& hub, const eng::Vec3& attitude);
  void brakes(const controlHub& hub, const eng::Vec3& attitude);
  void reverseRequest(const controlHub& hub);
  void riderWeight(const controlHub& hub);
  void letGoWhenCoasting(const controlHub& hub);
  void crashTest();

  void applyMarker();
  void setMarker(const eng::Vec3& p);
  eng::Vec3 marker() const;
  void paint(eng::Material* wheelMaterial, const eng::Vec4& colour);
  void fullPower(const eng::Vec3& attitude);
  void frontBrake(const eng::Vec3& attitude);
  void rearBrake(const eng::Vec3& attitude);
  void rearBrakeReleased();
  void setSidewaysStiffness(eng::WheelCollider* w, float stiffness);
  void steer();
  void restart();
  void swingArmAndFork();

  bool isFrontWheelInAir = true;
  float stiffPowerGain = 0;
  float tmpMassShift = 0;
  int normalFrontSuspSpring = 0;
  int normalRearSuspSpring = 0;
  bool forgeBlocked = true;
  float baseDistance = 0;
  float tempMaxWheelAngle = 0;
  eng::Vec3 wheelCCenter{0.0f};
  eng::RaycastHit hit;
  eng::Object* ctrlHub = nullptr;
  controlHub* outsideControls = nullptr;
  bool ESP = false;
  // The wheel meshes' own materials, found once: they are painted several times a step.
  eng::Material* frontPaint_ = nullptr;
  eng::Material* rearPaint_ = nullptr;
};
