// Key driver: the autopilot's plan (pure pursuit and the braking-distance speed) on a late view of the
// car, turned into key presses with some hysteresis, as a person taps the arrows.
#include "level/CourseKeyDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "packages/cars/CarController.h"
#include "packages/cars/Drivetrain.h"

namespace {
// What the driver counts on the brakes for, m/s^2: a person brakes earlier than the autopilot.
constexpr float kBraking = 4.0f;
constexpr float kRadToDeg = 57.2957795f;
// How far the felt wheel may lag the wanted one before the driver taps an arrow again.
constexpr float kSteerBand = 0.12f;
// How fast the wheel follows a held arrow, full lock per second (the keyboard axis's own rate).
constexpr float kWheelRate = 3.0f;
// Sideways pull a person takes a curve with on the road, m/s^2, well inside what the tyres hold.
constexpr float kCurvePull = 5.5f;
// Speed on a beam, m/s for every metre of its width.
constexpr float kBeamSpeedPerMetre = 2.5f;
// What the driver counts on the throttle for when gathering speed for a jump or a loop, m/s^2, and how
// far ahead it looks for one, m.
constexpr float kRunUp = 1.5f;
constexpr float kRunUpLook = 400.0f;
// Km/h above a kicker's run-up speed at which braking for it stops.
constexpr float kKickerBrakeMargin = 20.0f;
// Km/h off the wanted speed past which a pedal press goes before the arrows.
constexpr float kUrgentKmh = 15.0f;
// A speed no stretch asks for, m/s.
constexpr float kNoLimit = 1000.0f;
// Shortest time between two of the driver's decisions, s.
constexpr double kThinkSeconds = 0.019;
// Key changes a second the pedals leave for the arrows: a stuck arrow costs more than a late pedal.
constexpr int kPedalSpare = 2;

// On the road a person slows for a curve; kickers and landings keep the speed the jump needs.
float curveLimit(const PathSample& here, const PathSample& next, float speed) {
  if (here.surface != Surface::Road && here.surface != Surface::Beam) return speed;
  const float run = next.distance - here.distance;
  if (run <= 0.01f) return speed;
  const eng::Vec2 a = glm::normalize(eng::Vec2(here.forward.x, here.forward.z) + 1e-6f);
  const eng::Vec2 b = glm::normalize(eng::Vec2(next.forward.x, next.forward.z) + 1e-6f);
  const float turn = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  const float curvature = turn / run;
  return curvature < 1e-4f ? speed : std::min(speed, std::sqrt(kCurvePull / curvature));
}
// The run-up a person takes for the next kicker or loop: the speed now from which the car, accelerating at
// kRunUp, still meets the speed it is laid for. Below 0 when neither is near; `kicker` tells which.
float runUpKmh(const CoursePath& path, float along, bool& kicker) {
  auto it = std::lower_bound(path.samples.begin(), path.samples.end(), along,
                             [](const PathSample& s, float d) { return s.distance < d; });
  for (; it != path.samples.end() && it->distance < along + kRunUpLook; ++it) {
    if (it->surface == Surface::Gap || it->surface == Surface::Landing) return -1;
    if (it->surface == Surface::Loop && it->distance <= along) return -1;  // already in it
    if (it->surface == Surface::Kicker || it->surface == Surface::Loop) {
      kicker = it->surface == Surface::Kicker;
      const float v = it->speedKmh / 3.6f, ahead = std::max(0.0f, it->distance - along);
      return std::sqrt(std::max(0.0f, v * v - 2 * kRunUp * ahead)) * 3.6f;
    }
  }
  return -1;
}
// Before a kicker or a loop a person lines the car up with it rather than cutting towards what lies
// beyond: the point aimed at runs on straight past the start of the first one within reach.
bool lineUpPoint(const CoursePath& path, float along, float reach, eng::Vec3& point) {
  auto it = std::lower_bound(path.samples.begin(), path.samples.end(), along - 1.0f,
                             [](const PathSample& s, float d) { return s.distance < d; });
  for (; it != path.samples.end() && it->distance < along + reach; ++it)
    if (it->surface == Surface::Loop && it->distance <= along) return false;  // in it: follow its line
    else if (it->surface == Surface::Kicker || it->surface == Surface::Loop) {
      point = pointAt(path, it->distance, true) + it->forward * (along + reach - it->distance);
      return true;
    }
  return false;
}
// In a loop the line climbs over the car: the point aimed at is near and measured in the round, not
// flattened onto the road ahead, or the small sideways step of the loop reads as a hairpin.
constexpr float kLoopLook = 8.0f;
// The wheel angle, degrees, a driver counts as a full arrow in a loop.
constexpr float kLoopLock = 10.0f;
// How much faster than the loop is laid for the driver takes it.
constexpr float kLoopSpare = 1.1f;
bool inLoop(const CoursePath& path, float along) {
  auto it = std::lower_bound(path.samples.begin(), path.samples.end(), along,
                             [](const PathSample& s, float d) { return s.distance < d; });
  return it != path.samples.end() && it->surface == Surface::Loop && it != path.samples.begin() &&
         std::prev(it)->surface == Surface::Loop;
}
float loopCurvature(const CoursePath& path, float along, const eng::Vec3& position, const eng::Quat& heading) {
  const eng::Vec3 local = glm::inverse(heading) * (pointAt(path, along + kLoopLook, true) - position);
  return 2 * local.x / std::max(1.0f, glm::dot(local, local));
}
// Only what the tyres hold in a curve, whatever pace the stretch is meant for.
float gripLimit(const PathSample& here, const PathSample& next, float) { return curveLimit(here, next, kNoLimit); }
// Into a loop: what the tyres hold and the stretches are laid for, with some speed to spare in the loop.
float loopLimit(const PathSample& here, const PathSample& next, float speed) {
  if (here.surface == Surface::Loop) return speed * kLoopSpare;
  return std::min(speed, curveLimit(here, next, kNoLimit));
}
// A narrow beam is taken at a walking pace of the hands: no faster than its width allows a late fix.
float carefulLimit(const PathSample& here, const PathSample& next, float speed) {
  if (here.surface == Surface::Beam) speed = std::min(speed, kBeamSpeedPerMetre * here.width);
  return curveLimit(here, next, speed);
}
}  // namespace

bool CourseKeyDriver::demo = false;

const CourseKeyDriver::Seen& CourseKeyDriver::seenNow(double now) {
  const bool airborne = !car->groundedFL && !car->groundedFR && !car->groundedRL && !car->groundedRR;
  const auto* body = car->object().get<eng::Rigidbody>();
  seen_.push_back({now, double(engine().time().time()), car->transform().position(), body ? body->velocity() : eng::Vec3(0), car->transform().rotation(),
                   body ? body->angularVelocity() : eng::Vec3(0), car->speedKmh(),
                   airborne});
  // Keep the newest view that is at least a reaction time old; drop the ones before it.
  while (seen_.size() > 1 && seen_[1].at <= now - reactionSeconds) {
    earlier_ = seen_.front();
    seen_.pop_front();
  }
  return seen_.front();
}

bool CourseKeyDriver::want(Pedal which, bool down, double now, int spare) {
  KeyState& k = keys_[which];
  if (k.down == down || now - k.since < shortestPressSeconds) return false;
  while (!recentChanges_.empty() && recentChanges_.front() <= now - 1.0) recentChanges_.pop_front();
  if (int(recentChanges_.size()) + spare >= changesPerSecond) return false;
  recentChanges_.push_back(now);
  k.down = down;
  k.since = now;
  ++changes_;
  engine().input().setKey(k.key, down);
  return true;
}

void CourseKeyDriver::releaseAll() {
  for (KeyState& k : keys_)
    if (k.down) {
      k.down = false;
      engine().input().setKey(k.key, false);
    }
}

void CourseKeyDriver::onDisable() { releaseAll(); }

void CourseKeyDriver::update() {
  if (!line_.takeWheel(scene(), holdWhileActive, car)) return;
  const double now = engine().time().unscaledTime();
  const Seen& view = seenNow(now);
  // A person's hands act at their own pace, not at the display's: at a high frame rate it decides no
  // more often than at an ordinary one (it still sees every frame).
  if (lastFrame_ >= 0 && now - lastFrame_ < kThinkSeconds) return;

  // What it sees is late, so it looks where the car will be by now, as a driver anticipates.
  const float late = float(double(engine().time().time()) - view.gameAt);
  const float turned = glm::length(view.spin) * late;
  const eng::Quat heading = turned > 1e-4f ? glm::angleAxis(turned, view.spin / glm::length(view.spin)) * view.rotation : view.rotation;
  const eng::Vec3 position = view.position + view.velocity * late;
  const CourseLineFollower::Aim aim = line_.aim(position, heading, view.kmh / 3.6f);
  offLine_ = line_.offLine();
  float curvature = aim.curvature;
  if (eng::Vec3 lineUp; lineUpPoint(*line_.path(), aim.along, CourseLineFollower::lookAhead(view.kmh / 3.6f), lineUp))
    curvature = CourseLineFollower::curvatureTowards(position, heading, lineUp);
  const bool looping = inLoop(*line_.path(), aim.along);
  if (looping) curvature = loopCurvature(*line_.path(), aim.along, position, heading);
  const float wheelAngle = std::atan(curvature * car->settings.wheelBase) * kRadToDeg;
  // In a loop the car is pressed onto the road far harder than on the flat and turns on a small angle:
  // the driver's hands are measured against a wider lock there, or every correction is a full arrow.
  const float limit = std::max(looping ? kLoopLock : 1.0f, cars::steerLimit(car->settings, view.kmh));
  // Hands off the arrows in the air: steering there only twists the landing.
  const float steer = view.airborne ? 0.0f : std::clamp(wheelAngle / limit, -1.0f, 1.0f);
  targetKmh_ = line_.speedTargetKmh(aim.along, view.kmh / 3.6f, kBraking, carefulLimit);
  // The run-up for a jump or a loop overrides the care on a beam, never the grip in a curve.
  bool kickerAhead = false;
  const float runUp = runUpKmh(*line_.path(), aim.along, kickerAhead);
  // A loop is taken flat out, as fast as the curves before it allow: speed to spare carries the car over
  // the top, and a foot kept still leaves the hands free for the arrows.
  if (targetKmh_ >= 1 && (looping || (runUp >= 0 && !kickerAhead)))
    targetKmh_ = std::max(targetKmh_, line_.speedTargetKmh(aim.along, view.kmh / 3.6f, kBraking, loopLimit));
  else if (targetKmh_ >= 1 && runUp > targetKmh_)
    targetKmh_ = std::min(runUp, line_.speedTargetKmh(aim.along, view.kmh / 3.6f, kBraking, gripLimit));

  // The wheel as felt: it turns while an arrow is held and centres when both are up.
  const float dt = lastFrame_ < 0 ? 0.0f : float(now - lastFrame_);
  lastFrame_ = now;
  const float pull = float(keys_[SteerRight].down) - float(keys_[SteerLeft].down);
  const float step = kWheelRate * dt;
  // The other arrow snaps the wheel straight first, as the keyboard axis does.
  if (pull != 0 && feltSteer_ != 0 && (pull > 0) != (feltSteer_ > 0)) feltSteer_ = 0;
  feltSteer_ = pull != 0 ? std::clamp(feltSteer_ + pull * step, -1.0f, 1.0f)
                         : (std::abs(feltSteer_) <= step ? 0.0f : feltSteer_ - std::copysign(step, feltSteer_));

  // Steering first: the hands on the arrows matter more than the pedals when changes are scarce. Letting
  // go centres the wheel as fast as the other arrow would, so the other arrow is only for crossing over.
  const float error = steer - feltSteer_;
  const int holding = keys_[SteerRight].down ? 1 : (keys_[SteerLeft].down ? -1 : 0);
  int hands = holding;
  if (std::abs(error) > kSteerBand) hands = (feltSteer_ != 0 && (feltSteer_ > 0) != (error > 0)) && std::abs(steer) < std::abs(feltSteer_) ? 0 : (error > 0 ? 1 : -1);
  // Held past what was wanted: let go (but a curve at full lock is held at full lock).
  else if (holding != 0 && error * float(holding) < -kSteerBand * 0.5f && std::abs(steer) < 0.95f) hands = 0;
  if (hands != 1) want(SteerRight, false, now);
  if (hands != -1) want(SteerLeft, false, now);
  // A press always leaves room in the second's allowance for letting it go again.
  if (hands == 1) want(SteerRight, true, now, 1);
  if (hands == -1) want(SteerLeft, true, now, 1);

  // It feels the car slowing or gathering speed, and lets go of a pedal before the target is reached.
  const float span = float(view.gameAt - earlier_.gameAt);
  const float kmh = span > 1e-3f && span < 0.5f ? view.kmh + (view.kmh - earlier_.kmh) / span * late : view.kmh;
  // Letting go of a pedal comes before any press: a brake held too long stops the car on a ramp.
  if (targetKmh_ < 1) {
    // Past the end: off the throttle, brake to a stop and hold it with the handbrake.
    want(Throttle, false, now);
    want(Brake, kmh > 3, now, kPedalSpare);
    want(Handbrake, true, now, kPedalSpare);
    return;
  }
  // Never down to a standstill on the brake: there it selects reverse.
  // Braking for a kicker stops well above the speed the jump needs: the brake fades out slowly.
  const float letGoAt = kickerAhead ? std::max(targetKmh_ + 2, runUp + kKickerBrakeMargin) : targetKmh_ + 2;
  if (kmh < letGoAt || kmh < 12) want(Brake, false, now);
  if (kmh > targetKmh_) want(Throttle, false, now);
  // Far off the speed, the pedal is what matters most, but a held arrow keeps room to be let go.
  const bool arrowHeld = keys_[SteerLeft].down || keys_[SteerRight].down;
  const int spare = std::abs(kmh - targetKmh_) > kUrgentKmh ? int(arrowHeld) : kPedalSpare;
  if (kmh < targetKmh_ - 4) want(Throttle, true, now, spare);
  else if (kmh > letGoAt + 6 && kmh > 12) want(Brake, true, now, spare);
}

void CourseKeyDriver::dumpFields(eng::JsonWriter& j) const {
  j.key("progress").value(double(progress()));
  j.key("offLine").value(double(offLine_));
  j.key("targetKmh").value(double(targetKmh_));
  j.key("keyChanges").value(double(changes_));
}
