// Editor camera.
#include "scenes/EditorSceneCamera.h"

#include <algorithm>
#include <cmath>

#include "editor/EditorSession.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace {
using eng::Key;
using eng::Vec2;
using eng::Vec3;

// A drag of 100 pixels turns the view by 25 degrees.
constexpr float kDegPerPixel = 0.25f;
constexpr float kDeg = 3.14159265f / 180.0f;

// Takes degrees and returns a unit vector. Yaw 90 with pitch 0 looks along +x, and pitch 90 looks
// straight down.
Vec3 lookDirection(float yaw, float pitch) {
  // Heading about y (0 along +z), pitch down positive.
  return {std::sin(yaw * kDeg) * std::cos(pitch * kDeg), -std::sin(pitch * kDeg), std::cos(yaw * kDeg) * std::cos(pitch * kDeg)};
}
}  // namespace

// Sets a goal that lateUpdate glides to, while the distance changes at once. A size of 100 gives
// 160, and a size of 20 gives 32, raised to 60. In flight the distance stays as it is and no glide
// runs.
void EditorCamera::focus(const Vec3& point, float size) {
  if (!state) return;
  goal_ = point;
  gliding_ = true;
  if (!state->fly) state->distance = std::clamp(size * 1.6f, 60.0f, 900.0f);
}

void EditorCamera::setFly(bool fly) {
  if (!state || state->fly == fly) return;
  if (fly) {
    // Fly on from where the orbit shows the course.
    state->flyPosition = state->target - lookDirection(state->yaw, state->pitch) * state->distance;
    state->flyYaw = state->yaw;
    state->flyPitch = state->pitch;
  } else {
    // The reverse of the step above: the new target lies at the orbit distance straight ahead of
    // the flying camera. The orbit keeps its pitch between 5 and 85, so it looks down on the
    // target, and a flight pitch of -20 becomes 5.
    state->target = state->flyPosition + lookDirection(state->flyYaw, state->flyPitch) * state->distance;
    state->yaw = state->flyYaw;
    state->pitch = std::clamp(state->flyPitch, 5.0f, 85.0f);
  }
  state->fly = fly;
  // Drops a glide still under way, or a goal set during flight, which would otherwise pull the
  // orbit off the target just worked out.
  gliding_ = false;
}

// Expects state to be set, as onDrag has checked. The pitch limits of both modes stop short of 90,
// where the look direction would be parallel to the up vector lateUpdate uses.
void EditorCamera::turn(Vec2 pixels) {
  if (state->fly) {
    state->flyYaw += pixels.x * kDegPerPixel;
    state->flyPitch = std::clamp(state->flyPitch - pixels.y * kDegPerPixel, -80.0f, 80.0f);
  } else {
    state->yaw += pixels.x * kDegPerPixel;
    state->pitch = std::clamp(state->pitch - pixels.y * kDegPerPixel, 5.0f, 85.0f);
  }
}

void EditorCamera::zoom(float factor) {
  // A factor below 1 moves closer in both modes. The logarithm turns factors into steps that add
  // up: 0.87 flies about 17 units forward, and its inverse the same way back. The factor must be
  // above 0.
  if (state->fly) state->flyPosition += lookDirection(state->flyYaw, state->flyPitch) * (std::log(factor) * -120.0f);
  else state->distance = std::clamp(state->distance * factor, 15.0f, 2500.0f);
}

void EditorCamera::pan(Vec2 pixels) {
  const float yaw = state->fly ? state->flyYaw : state->yaw;
  const Vec3 right{std::cos(yaw * kDeg), 0, -std::sin(yaw * kDeg)};
  const Vec3 ahead{std::sin(yaw * kDeg), 0, std::cos(yaw * kDeg)};
  // In orbit the step grows with the distance, so a drag feels alike near and far. At distance 300
  // a pixel moves the target half a unit.
  const float scale = state->fly ? 0.5f : state->distance / 600.0f;
  const Vec3 move = (-right * pixels.x - ahead * pixels.y) * scale;
  if (state->fly) state->flyPosition += move;
  else state->target += move;
  // Without this a running glide would drag the target back to the old goal.
  gliding_ = false;
}

void EditorCamera::onPointerDown(const eng::PointerEventData& e) { pointers_[e.pointerId] = e.position; }

void EditorCamera::onDrag(const eng::PointerEventData& e) {
  if (!state) return;
  auto it = pointers_.find(e.pointerId);
  if (it == pointers_.end()) return;
  const Vec2 before = it->second;
  if (pointers_.size() >= 2) {
    // Two fingers: the change of their spread zooms, their common movement pans.
    auto other = pointers_.begin();
    if (other->first == e.pointerId) ++other;
    // Measured against the other finger's last known place, as each finger reports its own
    // movement. A spread growing from 100 to 125 gives the factor 0.8 and so zooms in. Spreads of
    // 4 pixels or less are skipped, as their ratio jumps wildly.
    const float was = glm::length(before - other->second), now = glm::length(e.position - other->second);
    if (was > 4 && now > 4) zoom(was / now);
    // Each finger adds half, so two fingers moving 10 pixels together pan by 10.
    pan((e.position - before) * 0.5f);
  } else {
    turn(e.position - before);
  }
  it->second = e.position;
}

void EditorCamera::onPointerUp(const eng::PointerEventData& e) { pointers_.erase(e.pointerId); }

void EditorCamera::update() {
  if (!state) return;
  eng::Input& in = engine().input();
  // Notches multiply: one up scales by 0.87, two by 0.76. This stands before the key check, so the
  // wheel still zooms while a text field has the keyboard.
  if (in.scroll() != 0) zoom(std::pow(0.87f, in.scroll()));
  if (keysBlocked || in.ctrl()) return;
  const float dt = engine().time().unscaledDeltaTime();
  const float x = float(in.getKey(Key::D)) - float(in.getKey(Key::A));
  const float z = float(in.getKey(Key::W)) - float(in.getKey(Key::S));
  const float y = float(in.getKey(Key::E)) - float(in.getKey(Key::Q));
  if (x == 0 && y == 0 && z == 0) return;
  const bool fast = in.getKey(Key::LShift) || in.getKey(Key::RShift);
  // Units for this frame. An orbit at distance 300 moves 240 a second, or 720 with Shift. The time
  // is unscaled, so the game's time scale does not affect it.
  const float speed = (state->fly ? 60.0f : state->distance * 0.8f) * (fast ? 3.0f : 1.0f) * dt;
  if (state->fly) {
    const Vec3 look = lookDirection(state->flyYaw, state->flyPitch);
    const Vec3 right{std::cos(state->flyYaw * kDeg), 0, -std::sin(state->flyYaw * kDeg)};
    state->flyPosition += (look * z + right * x + Vec3(0, 1, 0) * y) * speed;
  } else {
    const Vec3 right{std::cos(state->yaw * kDeg), 0, -std::sin(state->yaw * kDeg)};
    const Vec3 ahead{std::sin(state->yaw * kDeg), 0, std::cos(state->yaw * kDeg)};
    state->target += (right * x + ahead * z + Vec3(0, 1, 0) * y) * speed;
    gliding_ = false;
  }
}

void EditorCamera::lateUpdate() {
  if (!state || !cameraObject) return;
  if (gliding_ && !state->fly) {
    // Glide to a new selection over a few frames rather than jump.
    const float t = 1 - std::exp(-engine().time().unscaledDeltaTime() * 8);
    // The share covered depends on the frame time, about an eighth at 60 frames a second, so the
    // glide takes equally long at any frame rate. It only nears the goal, hence the cut-off below.
    state->target += (goal_ - state->target) * t;
    if (glm::length(goal_ - state->target) < 0.05f) gliding_ = false;
  }
  eng::Transform& t = cameraObject->transform();
  if (state->fly) {
    t.setPosition(state->flyPosition);
    t.setRotation(glm::quatLookAtLH(lookDirection(state->flyYaw, state->flyPitch), Vec3(0, 1, 0)));
  } else {
    const Vec3 dir = lookDirection(state->yaw, state->pitch);
    t.setPosition(state->target - dir * state->distance);
    t.setRotation(glm::quatLookAtLH(dir, Vec3(0, 1, 0)));
  }
}
