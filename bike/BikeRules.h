// The bike's numeric rules, apart from any scene: shown speed, engine speed and gears, crash windows,
// the wheelie's drop and spring, and the engine sound's two layers.
#pragma once

#include <span>

#include "engine/core/Math.h"

namespace bike_rules {

/// km/h to one decimal from tenths of km/h, halves to the even neighbour (122.5 gives 12.2).
float speedFromTenths(float tenths);
/// The shown speed of a body moving at this many metres per second.
float shownSpeed(float metresPerSecond);

/// Engine speed of the rear wheel's rpm in a gear: pinned to maxRpm above the redline.
float engineRpm(float wheelRpm, float ratio, float redline, float maxRpm);
/// The gear after one check: up to the lowest gear under maxRpm when at or over it, then down to the highest
/// gear over minRpm when at or under minRpm (both tests on the engine speed given). Stays inside ratios.
int shiftGears(int gear, float engineRpm, float wheelRpm, std::span<const float> ratios, float maxRpm, float minRpm);

/// Attitude (local Euler degrees, [0, 360)) inside one of the crash windows, bounds included:
/// roll (z) in [roll1, roll2] or pitch (x) in [pitch1, pitch2].
bool inCrashWindow(const eng::Vec3& euler, float roll1, float roll2, float pitch1, float pitch2);

/// The attitude the crash windows read for a bike standing on ground whose surface faces `normal`:
/// its rotation in the parent's frame (local Euler degrees) with the ground's tilt taken out, so a bike
/// riding up a loop's wall or round a banked turn stands upright on it. Flat ground leaves the local
/// attitude as it is.
eng::Vec3 attitudeOnSurface(const eng::Quat& world, const eng::Quat& parentWorld, const eng::Vec3& normal);

/// How far full power lowers the centre of mass: the speed term, capped at 0.5 once speed and lean reach it.
float wheelieDrop(float bikeSpeed, float roll);
/// The rear spring under full power at this pitch: stiffer by 500 a degree of nose-up pitch (above 200),
/// at most by 20000; other pitches leave current as it is.
float wheelieRearSpring(float pitch, int normalRearSpring, float current);

struct EngineLayers {
  float idlePitch, idleVolume, highPitch, highVolume;
};
/// The idle layer fades out rising to double pitch while the high layer fades in, by |rpm / maxRpm|.
EngineLayers engineLayers(float engineRpm, float maxRpm);

}  // namespace bike_rules
