// Bike physics step. Every increment here is per physics step, as the tuning was made for it.
#include "bike/BikeController.h"

#include <algorithm>
#include <cmath>

#include "bike/BikeRules.h"
#include "bike/controlHub.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace {
// Wheel tints that show what a step did: black at rest, green on the rear wheel under power, red
// on a braked wheel. The last paint of a step wins, so a rear brake held under throttle shows red.
constexpr eng::Vec4 kBlack{0, 0, 0, 1};
constexpr eng::Vec4 kGreen{0, 1, 0, 1};
constexpr eng::Vec4 kRed{1, 0, 0, 1};
}  // namespace

// Finds the controls, checks the parts and scales the tuning once. A missing hub is logged and
// setup goes on, but fixedUpdate() then returns at once.
void BikeController::start() {
  ctrlHub = scene().find("gameScenario");
  outsideControls = ctrlHub ? ctrlHub->get<controlHub>() : nullptr;
  if (!outsideControls) eng::logError("BikeController: no \"gameScenario\" with a controlHub in " + scene().name());
  m_body = object().get<eng::Rigidbody>();
  if (!m_body || !coll_frontWheel || !coll_rearWheel || !CoM || GearRatio.empty()) {
    eng::logError("BikeController: " + object().name() + " lacks its body, wheels, marker or gears; it stays still");
    // A null body is the mark fixedUpdate() tests, so the step's methods can use the wheels, the
    // marker and GearRatio without checks of their own.
    m_body = nullptr;
    return;
  }
  // The inertia stays the one the bike's shape gives, wherever the rider's weight moves the centre.
  const eng::Vec3 inertia = m_body->inertiaTensor();
  applyMarker();
  m_body->setInertiaTensor(inertia);
  // The wheel object's own renderer, or its first piece's (the brake disc of our model).
  auto materialOf = [](eng::Object* mesh) -> eng::Material* {
    auto* r = mesh ? mesh->getInChildren<eng::MeshRenderer>(true) : nullptr;
    return r ? &r->instanceMaterial() : nullptr;
  };
  frontPaint_ = materialOf(meshFrontWheel);
  rearPaint_ = materialOf(meshRearWheel);
  paint(frontPaint_, kBlack);
  paint(rearPaint_, kBlack);
  m_body->setInterpolate(true);
  // Scaled in place, so this must run once per bike: a tuned 100 becomes 3000, and a second pass
  // would make it 90000. The scaled value also sets the rear brake (half of it) and how fast
  // frontBrake() raises the marker.
  frontBrakePower *= 30;
  EngineTorque *= 20;
  // The springs' resting rates, read before fullPower() starts to change the rear one; the cast
  // drops any fraction.
  normalRearSuspSpring = int(coll_rearWheel->suspensionSpring.spring);
  normalFrontSuspSpring = int(coll_frontWheel->suspensionSpring.spring);
  // The wheelbase along the bike's local z, from which fullPower() places the centre of mass.
  baseDistance = coll_frontWheel->transform().localPosition().z - coll_rearWheel->transform().localPosition().z;
  // Keeps the gear a valid index into GearRatio. The list is known to hold at least one gear here;
  // with none, the upper bound would be -1, below the lower one, which std::clamp does not allow.
  CurrentGear = std::clamp(CurrentGear, 0, int(GearRatio.size()) - 1);
}

// The marker object holds the wanted centre of mass. Moving it changes nothing in the physics
// until applyMarker() copies it to the body, so several moves can be made before one application.
eng::Vec3 BikeController::marker() const { return CoM->localPosition(); }
void BikeController::setMarker(const eng::Vec3& p) { CoM->setLocalPosition(p); }
void BikeController::applyMarker() { m_body->setCenterOfMass(CoM->localPosition()); }

void BikeController::paint(eng::Material* wheelMaterial, const eng::Vec4& colour) {
  if (wheelMaterial) wheelMaterial->setColor(colour);
}

// The curve is copied, changed and written back whole, so its other values stay as tuned.
void BikeController::setSidewaysStiffness(eng::WheelCollider* w, float stiffness) {
  eng::WheelFrictionCurve curve = w->sidewaysFriction;
  curve.stiffness = stiffness;
  w->sidewaysFriction = curve;
}

void BikeController::ShiftGears() {
  CurrentGear = bike_rules::shiftGears(CurrentGear, EngineRPM, coll_rearWheel->rpm(), GearRatio, MaxEngineRPM, MinEngineRPM);
}

// The order matters. airResistance() refreshes bikeSpeed for the steps after it,
// letGoWhenCoasting() can clear torques that drive() and brakes() have just set, and restart()
// clears the crash before crashTest() judges the bike again.
void BikeController::fixedUpdate() {
  if (!m_body || !outsideControls) return;
  const controlHub& hub = *outsideControls;
  engineAndGear(hub);
  followColliders();
  const eng::Vec3 attitude = airResistance();
  drive(hub, attitude);
  brakes(hub, attitude);
  reverseRequest(hub);
  steer();
  riderWeight(hub);
  letGoWhenCoasting(hub);
  if (hub.restartBike) restart();
  crashTest();
}

// 1-2. Engine speed and gear; the stability aid.
void BikeController::engineAndGear(const controlHub& hub) {
  // Uses the gear from before this step's shift; a new gear shows in the engine speed one step
  // later.
  EngineRPM = bike_rules::engineRpm(coll_rearWheel->rpm(), GearRatio[std::size_t(CurrentGear)], EngineRedline, MaxEngineRPM);
  ShiftGears();
  ESP = hub.ESPMode;
}

// 3-4. Wheels, swing arm and fork follow the colliders; both wheels start the step black.
void BikeController::followColliders() {
  ApplyLocalPositionToVisuals(coll_frontWheel);
  ApplyLocalPositionToVisuals(coll_rearWheel);
  swingArmAndFork();
  paint(frontPaint_, kBlack);
  paint(rearPaint_, kBlack);
}

// 5-6. Drag grows with speed; the shown speed in km/h to a tenth. Returns the bike's attitude.
eng::Vec3 BikeController::airResistance() {
  const float v = glm::length(m_body->velocity());
  if (!crashed) {
    // At 21 units a second with airRes 1, drag is 0.1 and angular drag 8.05. Once crashed, both
    // are left alone so that the low values from crashTest() last.
    m_body->setDrag(v / 210 * airRes);
    m_body->setAngularDrag(v / 20 + 7);
  }
  bikeSpeed = bike_rules::shownSpeed(v);
  return transform().localEulerAngles();
}

// 7. Drive.
void BikeController::drive(const controlHub& hub, const eng::Vec3& attitude) {
  eng::WheelCollider& front = *coll_frontWheel;
  eng::WheelCollider& rear = *coll_rearWheel;
  if (!crashed && hub.Vertical > 0 && !isReverseOn) {
    front.brakeTorque = 0;
    rear.motorTorque = EngineTorque * hub.Vertical;
    paint(rearPaint_, kGreen);
    setMarker({marker().x, normalCoM, tmpMassShift});
    applyMarker();
  }
  if (!crashed && hub.Vertical > 0 && isReverseOn) {
    // The speed term works against the reverse pull and so limits it: with a scaled EngineTorque
    // of 2000 and full throttle, the torque is -200 at a standstill and reaches 0 at a shown speed
    // of 4.
    rear.motorTorque = bikeSpeed * 50 - EngineTorque * hub.Vertical / 10;
    paint(rearPaint_, kGreen);
    setMarker({marker().x, normalCoM, tmpMassShift});
    applyMarker();
  }
  // Near full throttle this replaces the torque set above: 0.9 gives 0.9 of EngineTorque, anything
  // more a flat 1.2 times. In every other case, reverse and a crash included, the rear suspension
  // is restored.
  if (!crashed && hub.Vertical > 0.9f && !isReverseOn) {
    fullPower(attitude);
  } else {
    RearSuspensionRestoration();
  }
}

// 8-9. Brakes.
void BikeController::brakes(const controlHub& hub, const eng::Vec3& attitude) {
  // With the front wheel off the ground the brake is not applied; letGoWhenCoasting() deals with
  // that case later in the step.
  if (!crashed && hub.Vertical < 0 && !isFrontWheelInAir) {
    frontBrake(attitude);
  } else {
    FrontSuspensionRestoration(0);
  }
  if (!crashed && hub.rearBrakeOn) {
    rearBrake(attitude);
  } else {
    rearBrakeReleased();
  }
}

// 10. Reverse only toggles at a standstill; elsewhere the request waits.
void BikeController::reverseRequest(const controlHub& hub) {
  if (!crashed && hub.reverse && bikeSpeed <= 0) {
    // Clearing the flag uses the request up, so one press toggles once and not on every step at a
    // standstill.
    outsideControls->reverse = false;
    isReverseOn = !isReverseOn;
  }
}

// 12-13. The rider's weight, fore and aft, then sideways.
void BikeController::riderWeight(const controlHub& hub) {
  if (hub.VerticalMassShift > 0 || hub.VerticalMassShift < 0) {
    // A full shift of 1 moves the centre 0.08 along z. The value is kept because drive() and the
    // brakes use it in the next step, before it is read from the hub again.
    tmpMassShift = hub.VerticalMassShift / 12.5f;
    setMarker({marker().x, marker().y, tmpMassShift});
    applyMarker();
  }
  if (hub.HorizontalMassShift < 0 || hub.HorizontalMassShift > 0) {
    setMarker({hub.HorizontalMassShift / 40, marker().y, marker().z});
    applyMarker();
  }
}

// 14-15. Coasting, or braking with the front wheel off the ground: everything lets go; neutral weight
// returns the marker with the next application.
void BikeController::letGoWhenCoasting(const controlHub& hub) {
  eng::WheelCollider& front = *coll_frontWheel;
  eng::WheelCollider& rear = *coll_rearWheel;
  // Runs after brakes(), so with the front wheel in the air and the front brake pulled, a rear
  // brake torque set in this same step is cleared too.
  if ((!crashed && hub.Vertical == 0 && !hub.rearBrakeOn) || (hub.Vertical < 0 && isFrontWheelInAir)) {
    setMarker({marker().x, normalCoM, tmpMassShift});
    front.motorTorque = front.brakeTorque = rear.motorTorque = rear.brakeTorque = 0;
    applyMarker();
  }
  if (hub.VerticalMassShift == 0) {
    setMarker({marker().x, marker().y, 0});
    tmpMassShift = 0;
  }
  if (hub.HorizontalMassShift == 0) setMarker({0, marker().y, marker().z});
}

// 17-18. The crash test, and no drive once crashed.
void BikeController::crashTest() {
  // Standing on both wheels the attitude counts against the ground under them: up a loop's wall or round
  // a banked turn the bike rides upright on its road, not fallen over.
  eng::Vec3 attitude = transform().localEulerAngles();
  eng::WheelHit front, rear;
  // Both wheels must touch; with either in the air the plain local angles stand. The two normals
  // are added to get one direction between them, and a bike without a parent is measured against
  // no rotation, as its local angles are.
  if (coll_frontWheel->getGroundHit(front) && coll_rearWheel->getGroundHit(rear)) {
    const eng::Object* parent = object().parent();
    attitude = bike_rules::attitudeOnSurface(transform().rotation(), parent ? parent->transform().rotation() : eng::Quat(1, 0, 0, 0),
                                             front.normal + rear.normal);
  }
  if (bike_rules::inCrashWindow(attitude, crashAngle01, crashAngle02, crashAngle03, crashAngle04)) {
    // Low drag lets the fallen bike tumble freely. The crashed state stays until restart(), even
    // if the bike rolls back out of the crash angles.
    m_body->setDrag(0.1f);
    m_body->setAngularDrag(0.01f);
    crashed = true;
    setMarker({0, CoMWhenCrahsed, 0});
    applyMarker();
  }
  // Also clears the torque that drive() set earlier in the step in which the crash happens.
  if (crashed) coll_rearWheel->motorTorque = 0;
}

void BikeController::fullPower(const eng::Vec3& attitude) {
  coll_frontWheel->brakeTorque = 0;
  coll_rearWheel->motorTorque = EngineTorque * 1.2f;
  paint(rearPaint_, kGreen);
  // Replaces the speed-based angular drag for this step only; airResistance() sets it afresh in
  // the next.
  m_body->setAngularDrag(20);
  if (!ESP) {
    // The wheelie: the centre moves behind the rear wheel and drops with speed.
    const float z = tmpMassShift - (baseDistance / -1.4f + 2);
    // With a wheelbase of 1.4 the bracket is -1 + 2 = 1, so the centre sits 1 behind the rider's
    // shift. With ESP on it stays where drive() put it.
    setMarker({marker().x, marker().y, z});
    const float d = bike_rules::wheelieDrop(bikeSpeed, attitude.z);
    // For the same wheelbase the bracket is -0.5 + 1 = 0.5, so y is -0.5 less the drop.
    setMarker({marker().x, -(baseDistance / -2.8f + 1) - d, marker().z});
  }
  applyMarker();
  eng::JointSpring spring = coll_rearWheel->suspensionSpring;
  spring.spring = bike_rules::wheelieRearSpring(attitude.x, normalRearSuspSpring, spring.spring);
  coll_rearWheel->suspensionSpring = spring;
}

void BikeController::frontBrake(const eng::Vec3& attitude) {
  const controlHub& hub = *outsideControls;
  // Vertical is negative while braking, so the minus makes the torque positive: half a pull at a
  // power of 3000 gives 1500.
  coll_frontWheel->brakeTorque = -frontBrakePower * hub.Vertical;
  coll_rearWheel->motorTorque = 0;
  if (!ESP) {
    eng::Vec3 m = marker();
    if (bikeSpeed > 1) {
      // Braking throws the rider's weight up and forward, step by step: the stoppie.
      m.y += frontBrakePower / 200000 + tmpMassShift / 50 - (hub.rearBrakeOn ? 0.0025f : 0.0f);
      // Height builds up from step to step, but riderWeight() or letGoWhenCoasting() sets z again
      // later in the step, so the forward part does not add up.
      m.z += 0.05f;
    } else if ((attitude.z < 45 || attitude.z > 315) && (attitude.x < 5 || attitude.x > 355)) {
      // Almost stopped and close to upright, the height goes back to normal. Angles run from 0 to
      // 360, so a lean of -10 reads as 350 and needs the second test.
      m.y = normalCoM;
    }
    // The centre never rises above -0.1, however long the brake is held.
    if (m.y >= -0.1f) m.y = -0.1f;
    setMarker(m);
  }
  applyMarker();
  paint(frontPaint_, kRed);
  forgeBlocked = true;
}

void BikeController::rearBrake(const eng::Vec3& attitude) {
  coll_rearWheel->brakeTorque = frontBrakePower * 0.5f;
  // Only for a pitch between -180 and -10 degrees. The move reaches the body with the next
  // applyMarker().
  if (attitude.x > 180 && attitude.x < 350) setMarker({marker().x, marker().y, tmpMassShift});
  setSidewaysStiffness(coll_frontWheel, 1 - (0.5f * stiffPowerGain - 3 * tmpMassShift));
  // The rear wheel loses grip the longer the brake is held, less so at speed.
  stiffPowerGain += 0.025f - bikeSpeed / 10000;
  // The cap falls with speed: 0.9 at a standstill, 0.7 at 60, which leaves the rear wheel a
  // sideways stiffness of 0.1 and 0.3.
  if (stiffPowerGain > 0.9f - bikeSpeed / 300) stiffPowerGain = 0.9f - bikeSpeed / 300;
  setSidewaysStiffness(coll_rearWheel, 1 - stiffPowerGain);
  paint(rearPaint_, kRed);
}

void BikeController::rearBrakeReleased() {
  coll_rearWheel->brakeTorque = 0;
  // Grip returns gradually: a full loss of 0.9 takes 18 steps to fade.
  stiffPowerGain = std::max(stiffPowerGain - 0.05f, 0.0f);
  setSidewaysStiffness(coll_rearWheel, 1 - stiffPowerGain);
  setSidewaysStiffness(coll_frontWheel, 1 - stiffPowerGain);
}

void BikeController::steer() {
  const controlHub& hub = *outsideControls;
  // The curve gives the largest steering angle for the current speed; a limit of 30 with the stick
  // at -0.5 steers to -15.
  tempMaxWheelAngle = wheelbarRestrictCurve.evaluate(bikeSpeed);
  if (crashed || hub.Horizontal == 0) {
    coll_frontWheel->steerAngle = 0;
    return;
  }
  coll_frontWheel->steerAngle = tempMaxWheelAngle * hub.Horizontal;
  if (!steeringWheel) return;
  const eng::Quat collider = coll_frontWheel->transform().rotation();
  steeringWheel->setRotation(collider * eng::quatFromEuler({0, coll_frontWheel->steerAngle, collider.z}));
}

// Rights the bike where it stands, keeping its heading, or first moves it to the full restart
// position. Gear, reverse and the grip lost to the rear brake are left as they are.
void BikeController::restart() {
  const controlHub& hub = *outsideControls;
  if (hub.fullRestartBike) {
    transform().setPosition(fullRestartPosition);
    transform().setRotation(eng::Quat(1, 0, 0, 0));
  }
  crashed = false;
  // Lifts the bike a little before it is set upright. The hub's flag is not cleared here, so an
  // ordinary restart adds another 0.1 on each step it stays set.
  transform().setPosition(transform().position() + eng::Vec3(0, 0.1f, 0));
  transform().setRotation(eng::quatFromEuler({0, transform().localEulerAngles().y, 0}));
  m_body->setVelocity(eng::Vec3(0.0f));
  m_body->setAngularVelocity(eng::Vec3(0.0f));
  setMarker({0, normalCoM, 0});
  coll_frontWheel->motorTorque = coll_frontWheel->brakeTorque = 0;
  coll_rearWheel->motorTorque = coll_rearWheel->brakeTorque = 0;
  applyMarker();
}

// Must also work for a bike that start() gave up on, so the wheels and the marker are tested and
// the body is not used.
void BikeController::dumpFields(eng::JsonWriter& j) const {
  j.field("bikeSpeed", double(bikeSpeed)).field("CurrentGear", CurrentGear).field("EngineRPM", double(EngineRPM));
  j.field("crashed", crashed).field("isReverseOn", isReverseOn).field("ESP", ESP);
  j.field("isFrontWheelInAir", isFrontWheelInAir).field("tmpMassShift", double(tmpMassShift));
  j.field("stiffPowerGain", double(stiffPowerGain)).field("steeringLimit", double(tempMaxWheelAngle));
  j.field("steerAngle", double(coll_frontWheel ? coll_frontWheel->steerAngle : 0.0f));
  const eng::Vec3 m = CoM ? CoM->localPosition() : eng::Vec3(0.0f);
  j.field("comX", double(m.x)).field("comY", double(m.y)).field("comZ", double(m.z));
  const eng::Vec3 e = transform().localEulerAngles();
  j.field("pitch", double(e.x)).field("heading", double(e.y)).field("roll", double(e.z));
  const eng::Vec3 p = transform().position();
  j.field("x", double(p.x)).field("y", double(p.y)).field("z", double(p.z));
  j.field("rearGrounded", coll_rearWheel && coll_rearWheel->isGrounded());
  j.field("frontGrounded", coll_frontWheel && coll_frontWheel->isGrounded());
  j.field("rearSpring", double(coll_rearWheel ? coll_rearWheel->suspensionSpring.spring : 0.0f));
  j.field("frontSpring", double(coll_frontWheel ? coll_frontWheel->suspensionSpring.spring : 0.0f));
}
