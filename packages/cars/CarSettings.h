// The tuning of one car: engine, gearbox, brakes, steering, tyres, suspension and body.
#pragma once

#include <vector>

namespace cars {

enum class DriveType { Front, Rear, All };

struct CarSettings {
  // Body.
  float mass = 1200;           // kg
  float centerOfMassHeight = 0.25f;  // above the axle line, in the body's frame (lower is steadier)
  float dragCoefficient = 0.35f;     // air drag force per (m/s)^2, scaled by the frontal area below
  float frontalArea = 2.1f;          // m^2

  // Engine and gearbox.
  float maxTorque = 260;      // N·m at the peak of the curve
  float peakRpm = 4200;
  float idleRpm = 900;
  float maxRpm = 6500;
  std::vector<float> gearRatios{3.4f, 2.1f, 1.45f, 1.1f, 0.88f};
  float reverseRatio = 3.2f;
  float finalDrive = 3.7f;
  float topSpeedKmh = 170;    // the limiter
  float reverseTopSpeedKmh = 30;
  DriveType drive = DriveType::Front;

  // Brakes.
  float brakeTorque = 2400;   // N·m per wheel at full brake
  float handbrakeTorque = 5000;  // N·m on each rear wheel

  // Steering. The driver's input ramps in and out; the lock narrows from maxSteer at rest to what the
  // tyres can hold at speed (corneringGrip), so a tap at speed is a correction, not a spin. With the
  // handbrake held the lock opens to the wider handbrake limit, which narrows to highSpeedSteer.
  float maxSteer = 34;        // degrees
  float highSpeedSteer = 9;   // handbrake lock at top speed
  float steerSpeed = 160;     // degrees per second the wheels turn towards the input
  float steerRiseTime = 0.22f;    // seconds from straight ahead to full input
  float steerReturnTime = 0.14f;  // seconds from full input back to straight ahead
  float corneringGrip = 0.7f;     // sideways acceleration the lock aims for, as a share of grip × g
  float slipAllowance = 1.2f;     // degrees of lock on top of that, for the tyres' slip angle
  float yawDamping = 5;       // per second: how firmly the yaw rate is held to what the wheels ask
  float selfAlign = 1.0f;     // per second: how fast a slide turns the nose back along the motion
  float airPitchHold = 0;     // per second: how fast a pitch spin fades with all four wheels in the air

  // Tyres.
  float forwardGrip = 1.6f;   // stiffness of the forward friction curve
  float sidewaysGrip = 1.5f;  // stiffness of the sideways friction curve
  float handbrakeSideGrip = 0.55f;  // rear sideways stiffness while the handbrake is held

  // Wheels and suspension.
  float wheelRadius = 0.34f;
  float wheelMass = 20;
  float suspensionDistance = 0.22f;
  float spring = 35000;       // N/m
  float damper = 4500;        // N·s/m
  float wheelBase = 2.6f;     // front to rear axle
  float track = 1.55f;        // left to right wheel centres
  float antiRoll = 6000;      // N per unit of compression difference across an axle
};

}  // namespace cars
