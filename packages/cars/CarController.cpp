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
  startPosition_ = transform().position();
  startHeading_ = transform().eulerAngles().y;
}

void CarController::readInput() {
  if (!playerControl_) {
    input_ = CarInput{};
    input_.handbrake = true;
    held_ = false;
    return;
  }
  // Whatever is held when the rule lets go again counts from that frame on; nothing pressed while
  // it held is remembered.
  held_ = inputAllowed && !inputAllowed();
  if (held_) {
    input_ = CarInput{};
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
  groundedCount_ = int(groundedFL) + int(groundedFR) + int(groundedRL) + int(groundedRR);

  // One pedal for brake and reverse: braking while (nearly) stopped or rolling back selects reverse.
  // Held by the input rule, the car brakes without ever selecting reverse.
  const bool rollingBack = speedKmh_ < -1.0f;
  const bool wantReverse =
      !held_ && input_.brake > 0.1f && (speedKmh_ < 3.0f || (rollingBack && drivetrain_->gear() < 0));
  const bool reversing = !held_ && (drivetrain_->gear() < 0 || wantReverse);
  float throttle = reversing ? input_.brake : input_.throttle;
  float brake = held_ ? 1.0f : reversing ? input_.throttle : input_.brake;
  if (!reversing && input_.throttle > 0.1f && speedKmh_ < -1.0f) brake = std::max(brake, input_.throttle);  // stop rolling back first

  const bool front = settings.drive != DriveType::Rear, rear = settings.drive != DriveType::Front;
  const std::array<eng::WheelCollider*, 4> driven{front ? wheelFL : nullptr, front ? wheelFR : nullptr,
                                                  rear ? wheelRL : nullptr, rear ? wheelRR : nullptr};
  // The engine sees the grounded driven wheels; with all of them in the air it sees the car's speed,
  // so the revs do not soar while the car flies.
  float wheelRpm = 0;
  int count = 0;
  for (auto* w : driven)
    if (w && w->isGrounded()) {
      wheelRpm += w->rpm();
      ++count;
    }
  wheelRpm = count ? wheelRpm / float(count)
                   : local.z / (6.2831853f * std::max(0.05f, settings.wheelRadius)) * 60.0f;
  const Drivetrain::Output out = drivetrain_->update(dt, throttle, wantReverse || (drivetrain_->gear() < 0 && input_.throttle < 0.1f), wheelRpm, speedKmh_);

  for (auto* w : allWheels())
    if (w) {
      w->motorTorque = 0;
      // Anti-lock: a wheel sliding past its best slip gets less brake, so the car stops short and steers.
      eng::WheelHit hit;
      const bool locking = w->getGroundHit(hit) && std::abs(hit.forwardSlip) > w->forwardFriction.extremumSlip;
      w->brakeTorque = brake * settings.brakeTorque * (locking ? 0.35f : 1.0f);
    }
  // A wheel in the air gets no drive: it would only spin up and kick the car when it lands.
  for (auto* w : driven)
    if (w && w->isGrounded()) w->motorTorque = out.wheelTorque;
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

  steer(dt);
  holdYaw(local);
  holdPitchInAir();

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

void CarController::steer(float dt) {
  // The input ramps: a keyboard tap asks for a part of the lock, a held key for all of it, and letting
  // go brings the wheels back a little quicker than they went out.
  const float target = std::clamp(input_.steer, -1.0f, 1.0f);
  const bool returning = target * steerRamp_ < 0 || std::abs(target) < std::abs(steerRamp_);
  const float time = returning ? settings.steerReturnTime : settings.steerRiseTime;
  const float step = dt / std::max(0.01f, time);
  const float before = steerRamp_;
  steerRamp_ += std::clamp(target - steerRamp_, -step, step);
  if (before * steerRamp_ < 0 && target * before < 0) steerRamp_ = 0;  // through the centre, then out at the rise rate

  const float lock = input_.handbrake ? handbrakeSteerLimit(settings, speedKmh_) : steerLimit(settings, speedKmh_);
  const float wanted = steerRamp_ * lock;
  const float maxStep = settings.steerSpeed * dt;
  steerAngle_ += std::clamp(wanted - steerAngle_, -maxStep, maxStep);
  if (wheelFL) wheelFL->steerAngle = steerAngle_;
  if (wheelFR) wheelFR->steerAngle = steerAngle_;
}

void CarController::holdYaw(const eng::Vec3& local) {
  // Yaw damping and self-aligning on the ground: the yaw rate is pulled towards what the front wheels'
  // angle asks for at this speed (no more than the tyres can hold), plus a little turn of the nose
  // towards the way the car is going, so the car settles after a correction. The handbrake turns it
  // on purpose, so the driver's handbrake lets the car rotate freely (the finish stop's does not).
  if ((input_.handbrake && playerControl_) || groundedCount_ < 3 || std::abs(local.z) < 2.0f) return;
  const eng::Vec3 up = transform().up();
  const float yawRate = glm::dot(body_->angularVelocity(), up);
  const float v = local.z;
  const float pull = settings.sidewaysGrip * 9.81f;
  const float wheels = std::clamp(v * std::tan(glm::radians(steerAngle_)) / std::max(0.5f, settings.wheelBase),
                                  -pull / std::abs(v), pull / std::abs(v));
  const float slip = v > 0 ? std::atan2(local.x, v) : 0.0f;
  const float wanted = wheels + settings.selfAlign * slip;
  const float accel = std::clamp(-settings.yawDamping * (yawRate - wanted), -8.0f, 8.0f);
  body_->addTorque(up * accel, eng::ForceMode::Acceleration);
}

void CarController::holdPitchInAir() {
  // A short, tall vehicle leaves a kicker still turning from the ramp's foot and would loop over in the
  // air; easing the pitch spin lets it land on its wheels. Roll and yaw stay the player's and the
  // world's.
  if (settings.airPitchHold <= 0 || groundedCount_ > 0) return;
  const eng::Vec3 right = transform().right();
  const float rate = glm::dot(body_->angularVelocity(), right);
  body_->addTorque(-right * rate * settings.airPitchHold, eng::ForceMode::Acceleration);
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
  j.field("inputHeld", held_).field("steerRamp", double(steerRamp_)).field("steerAngle", double(steerAngle_));
  j.field("heading", double(transform().eulerAngles().y));
  // Signed turn since the car's first frame, and how far it has gone from where it stood then.
  j.field("headingChange", double(std::fmod(transform().eulerAngles().y - startHeading_ + 540.0f, 360.0f) - 180.0f));
  j.field("distanceFromStart", double(glm::length(transform().position() - startPosition_)));
  if (body_) j.field("sidewaysSpeed", double(glm::dot(body_->velocity(), transform().right())));
  j.key("grounded").beginArray().value(groundedRL).value(groundedFL).value(groundedRR).value(groundedFR).endArray();
}

}  // namespace cars
