// Car driving. Input is read every frame; torques, brakes and steering are set every physics step so
// that they act at the physics rate whatever the frame rate.
#include "packages/cars/CarController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "packages/cars/CarCamera.h"
#include "packages/cars/CarControls.h"

namespace cars {

bool CarController::mydrift = false;

namespace {
constexpr float kMsToKmh = 3.6f;
// The chase distance a camera reverse closes in to.
constexpr float kReverseDistance = 18;
}  // namespace

void CarController::applySettings() {
  for (eng::WheelCollider* w : allWheels()) {
    if (!w) continue;
    w->radius = settings.wheelRadius;
    w->mass = settings.wheelMass;
    w->suspensionDistance = settings.suspensionDistance;
    w->suspensionSpring.spring = settings.spring;
    w->suspensionSpring.damper = settings.damper;
    w->suspensionSpring.targetPosition = 0.5f;
    w->forwardFriction.stiffness = settings.forwardGrip;
    w->sidewaysFriction.stiffness = settings.sidewaysGrip;
  }
  if (body_) {
    body_->setMass(settings.mass);
    body_->setCenterOfMass({0, settings.centerOfMassHeight - settings.wheelRadius, 0});
  }
}

void CarController::awake() {
  // A finish stop raised in the previous scene (say, by a run on a vehicle without a car controller)
  // must not take the next scene's car away from the player before it has even started.
  mydrift = false;
}

void CarController::onEnable() {
  // Only the car on show is active, so the follow camera chases whichever car was enabled last.
  if (followCamera) {
    followCamera->target = &object();
    followCamera->snap();
  }
}

void CarController::start() {
  body_ = object().get<eng::Rigidbody>();
  drivetrain_ = std::make_unique<Drivetrain>(settings);
  Bostshashka = scene().findWithTag("booost");
  Carshadow = scene().findWithTag("shadow");
  if (!controls) controls = scene().findFirst<CarControls>();
  applySettings();
}

void CarController::readInput() {
  if (!playerControl_) {
    input_ = CarInput{};
    input_.handbrake = true;
    return;
  }
  if (overriding_) {
    input_ = override_;
    return;
  }
  // Without on-screen controls in the scene, the keyboard and the pad alone drive.
  input_ = controls && controls->object().activeInHierarchy() ? controls->read() : readKeyboardAndPad(engine().input());
}

void CarController::gameDuties(float dt) {
  if (mydrift) {
    playerControl_ = false;
    mydrift = false;
  }
  // The shadow blob hides while the rear-left wheel is in the air.
  if (Carshadow) {
    if (!groundedRL) {
      Carshadow->setActive(false);
      showshadow = true;
    } else if (showshadow) {
      Carshadow->setActive(true);
    }
  }
  if (camreverser) {
    if (Bostshashka)
      if (eng::Object* marker = Bostshashka->child(0)) marker->setActive(false);
    if (followCamera) {
      followCamera->distance -= 7.0f * dt;
      if (followCamera->distance <= kReverseDistance) camreverser = false;
    } else {
      camreverser = false;
    }
  }
}

void CarController::update() {
  const float dt = engine().time().deltaTime();
  gameDuties(dt);
  readInput();
  updateVisual(wheelFL, visualFL);
  updateVisual(wheelFR, visualFR);
  updateVisual(wheelRL, visualRL);
  updateVisual(wheelRR, visualRR);
  updateSounds();
}

void CarController::fixedUpdate() { drive(engine().time().deltaTime()); }

void CarController::drive(float dt) {
  if (!body_ || !drivetrain_) return;
  const eng::Vec3 local = transform().inverseTransformDirection(body_->velocity());
  speedKmh_ = local.z * kMsToKmh;

  groundedFL = wheelFL && wheelFL->isGrounded();
  groundedFR = wheelFR && wheelFR->isGrounded();
  groundedRL = wheelRL && wheelRL->isGrounded();
  groundedRR = wheelRR && wheelRR->isGrounded();

  // One pedal for brake and reverse: braking while (nearly) stopped or rolling back selects reverse.
  const bool rollingBack = speedKmh_ < -1.0f;
  const bool wantReverse = input_.brake > 0.1f && (speedKmh_ < 3.0f || (rollingBack && drivetrain_->gear() < 0));
  const bool reversing = drivetrain_->gear() < 0 || wantReverse;
  float throttle = reversing ? input_.brake : input_.throttle;
  float brake = reversing ? input_.throttle : input_.brake;
  if (!reversing && input_.throttle > 0.1f && speedKmh_ < -1.0f) brake = std::max(brake, input_.throttle);  // stop rolling back first

  const bool front = settings.drive != DriveType::Rear, rear = settings.drive != DriveType::Front;
  const std::array<eng::WheelCollider*, 4> driven{front ? wheelFL : nullptr, front ? wheelFR : nullptr,
                                                  rear ? wheelRL : nullptr, rear ? wheelRR : nullptr};
  float wheelRpm = 0;
  int count = 0;
  for (auto* w : driven)
    if (w) {
      wheelRpm += w->rpm();
      ++count;
    }
  if (count) wheelRpm /= float(count);
  const Drivetrain::Output out = drivetrain_->update(dt, throttle, wantReverse || (drivetrain_->gear() < 0 && input_.throttle < 0.1f), wheelRpm, speedKmh_);

  for (auto* w : allWheels())
    if (w) {
      w->motorTorque = 0;
      // Anti-lock: a wheel sliding past its best slip gets less brake, so the car stops short and steers.
      eng::WheelHit hit;
      const bool locking = w->getGroundHit(hit) && std::abs(hit.forwardSlip) > w->forwardFriction.extremumSlip;
      w->brakeTorque = brake * settings.brakeTorque * (locking ? 0.35f : 1.0f);
    }
  for (auto* w : driven)
    if (w) w->motorTorque = out.wheelTorque;
  // With no pedal at all a light engine brake keeps the car from rolling for ever.
  if (throttle < 0.05f && brake < 0.05f)
    for (auto* w : allWheels())
      if (w) w->brakeTorque = settings.brakeTorque * 0.02f;
  if (input_.handbrake) {
    for (auto* w : {wheelRL, wheelRR})
      if (w) {
        w->brakeTorque = std::max(w->brakeTorque, settings.handbrakeTorque);
        w->motorTorque = 0;
        w->sidewaysFriction.stiffness = settings.handbrakeSideGrip;
      }
  } else {
    for (auto* w : {wheelRL, wheelRR})
      if (w) w->sidewaysFriction.stiffness = settings.sidewaysGrip;
  }

  const float limit = steerLimit(settings, speedKmh_);
  const float wanted = input_.steer * limit;
  const float maxStep = settings.steerSpeed * dt;
  steerAngle_ += std::clamp(wanted - steerAngle_, -maxStep, maxStep);
  if (wheelFL) wheelFL->steerAngle = steerAngle_;
  if (wheelFR) wheelFR->steerAngle = steerAngle_;

  // Air drag, so top speed comes from power and shape as well as from the limiter.
  const eng::Vec3 v = body_->velocity();
  const float speed = glm::length(v);
  if (speed > 0.1f) body_->addForce(-v * speed * settings.dragCoefficient * settings.frontalArea * 0.6f, eng::ForceMode::Force);

  // Skid amount for the sound: the worst slip of the grounded wheels.
  skid_ = 0;
  for (auto* w : allWheels()) {
    eng::WheelHit hit;
    if (w && w->getGroundHit(hit)) skid_ = std::max({skid_, std::abs(hit.sidewaysSlip) * 2.0f, std::abs(hit.forwardSlip)});
  }
}

void CarController::updateVisual(eng::WheelCollider* wheel, eng::Object* visual) {
  if (!wheel || !visual) return;
  eng::Vec3 position;
  eng::Quat rotation;
  wheel->getWorldPose(position, rotation);
  visual->transform().setPosition(position);
  visual->transform().setRotation(rotation);
}

void CarController::updateSounds() {
  if (engineSound) {
    const float share = (rpm() - settings.idleRpm) / std::max(1.0f, settings.maxRpm - settings.idleRpm);
    engineSound->pitch = 0.6f + 1.4f * std::clamp(share, 0.0f, 1.0f);
    engineSound->volume = 0.35f + 0.45f * input_.throttle;
  }
  if (skidSound) {
    const float target = std::clamp((skid_ - 0.25f) * 1.5f, 0.0f, 1.0f);
    skidSound->volume = target;
    if (target > 0.05f && !skidSound->isPlaying()) skidSound->play();
    if (target <= 0.05f && skidSound->isPlaying()) skidSound->stop();
  }
}

void CarController::FinishStop() { mydrift = true; }

void CarController::bind(eng::Bindings& b) { b.op("FinishStop", &CarController::FinishStop); }

void CarController::onTriggerEnter(eng::Collider& other) {
  const bool down = other.object().compareTag("DownForce");
  const bool up = other.object().compareTag("UpForce");
  if (!down && !up) return;
  // The grip behaviour belongs to the game; the package knows it only by name.
  for (auto& c : object().components())
    if (c->typeName() == "HandleTyreGrip") c->setEnabled(down);
}

void CarController::dumpFields(eng::JsonWriter& j) const {
  j.field("speedKmh", double(speedKmh_)).field("gear", gear()).field("rpm", double(rpm()));
  j.field("playerControl", playerControl_).field("camreverser", camreverser).field("steeringInput", double(steeringInput()));
  j.field("throttle", double(input_.throttle)).field("brake", double(input_.brake)).field("handbrake", input_.handbrake);
  j.field("heading", double(transform().eulerAngles().y));
  if (body_) j.field("sidewaysSpeed", double(glm::dot(body_->velocity(), transform().right())));
  j.key("grounded").beginArray().value(groundedRL).value(groundedFL).value(groundedRR).value(groundedFR).endArray();
}

}  // namespace cars
