// Drives a car on four wheel colliders: engine, gearbox, brakes, steering, sounds; and the few duties the
// game's levels rely on (finish stop, camera reverse, boost marker, shadow, grip zones).
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "packages/cars/CarInput.h"
#include "packages/cars/CarSettings.h"
#include "packages/cars/Drivetrain.h"

namespace eng {
class WheelCollider;
class Rigidbody;
class AudioSource;
}  // namespace eng

namespace cars {

class CarControls;
class CarCamera;

class CarController : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "CarController"; }
  void dumpFields(eng::JsonWriter& j) const override;

  /// Set by the finish: the next car controller to run a frame takes control from the player and
  /// clears it. One flag for the whole process.
  static bool mydrift;

  CarSettings settings;
  eng::WheelCollider* wheelFL = nullptr;
  eng::WheelCollider* wheelFR = nullptr;
  eng::WheelCollider* wheelRL = nullptr;
  eng::WheelCollider* wheelRR = nullptr;
  /// The wheel meshes that follow the colliders (any may be null).
  eng::Object* visualFL = nullptr;
  eng::Object* visualFR = nullptr;
  eng::Object* visualRL = nullptr;
  eng::Object* visualRR = nullptr;
  /// Where the input comes from; when null the keyboard and game pad drive.
  CarControls* controls = nullptr;
  /// The follow camera on the driving camera's object.
  CarCamera* followCamera = nullptr;
  eng::AudioSource* engineSound = nullptr;
  eng::AudioSource* skidSound = nullptr;

  // The game's fields.
  eng::Object* Bostshashka = nullptr;
  eng::Object* Carshadow = nullptr;
  bool camreverser = false;

  /// Per-wheel ground contact, refreshed every physics step.
  bool groundedFL = false, groundedFR = false, groundedRL = false, groundedRR = false;

  /// Forward speed in km/h (negative backwards).
  float speedKmh() const { return speedKmh_; }
  int gear() const { return drivetrain_ ? drivetrain_->gear() : 1; }
  float rpm() const { return drivetrain_ ? drivetrain_->rpm() : 0; }
  /// False once the finish has taken control away.
  bool playerControl() const { return playerControl_; }
  /// The steering input in 0..1 with 0.5 straight ahead.
  float steeringInput() const { return (input_.steer + 1) * 0.5f; }
  /// The steering input after its ramp, -1..1: what the wheels follow.
  float steerRamp() const { return steerRamp_; }
  const CarInput& input() const { return input_; }
  /// Stands in for the driver (autopilot, tests, demos): read in place of the player's controls and
  /// treated exactly like them (the same steering ramp, the same input rule); cleared by clearInputOverride.
  void overrideInput(const CarInput& input) {
    override_ = input;
    overriding_ = true;
  }
  void clearInputOverride() { overriding_ = false; }
  /// The game's rule on when the driver may drive (controls shown, countdown over). While it says no,
  /// the driver's input is ignored and the car holds its brakes. Unset, the driver always may.
  std::function<bool()> inputAllowed;
  /// True while the input rule holds the car.
  bool inputHeld() const { return held_; }
  /// Raises the finish flag (what the finish zone does); for scripts and tests.
  void FinishStop();
  /// Applies the settings to the wheels (springs, friction, radius); called at start and after tuning.
  void applySettings();

 protected:
  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(eng::Collider& other) override;
  void bind(eng::Bindings& b) override;

 private:
  std::array<eng::WheelCollider*, 4> allWheels() const { return {wheelFL, wheelFR, wheelRL, wheelRR}; }
  void readInput();
  void drive(float dt);
  void updateVisual(eng::WheelCollider* wheel, eng::Object* visual);
  void updateSounds();
  void gameDuties(float dt);
  void steer(float dt);
  void holdYaw(const eng::Vec3& localVelocity);
  void holdPitchInAir();

  std::unique_ptr<Drivetrain> drivetrain_;
  eng::Rigidbody* body_ = nullptr;
  CarInput input_;
  CarInput override_;
  bool overriding_ = false;
  bool held_ = false;
  bool playerControl_ = true;
  bool showshadow = false;
  float speedKmh_ = 0;
  float steerAngle_ = 0;
  float steerRamp_ = 0;
  float skid_ = 0;
  int groundedCount_ = 0;
  eng::Vec3 startPosition_{0.0f};
  float startHeading_ = 0;
};

}  // namespace cars
