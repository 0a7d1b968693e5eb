// Sampling of a looping animation's keys and posing of its object.
#include "engine/anim/LoopingAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {

// Carries the time over but not the base pose, so the copy takes its own from its object when it
// first advances.
std::unique_ptr<Component> LoopingAnimation::clone() const {
  auto c = std::make_unique<LoopingAnimation>();
  c->definition = definition;
  c->time_ = time_;
  return c;
}

void LoopingAnimation::dumpFields(JsonWriter& j) const { j.field("time", double(time_)); }

void LoopingAnimation::onEnable() { scene().system<AnimationSystem>().add(this); }

void LoopingAnimation::onDisable() {
  if (auto* s = scene().findSystem<AnimationSystem>()) s->remove(this);
}

void LoopingAnimation::advance(float dt) {
  const auto& keys = definition.keys;
  if (keys.empty()) return;
  Transform& t = transform();
  // The base is captured once, before the first write. Relative keys are applied to it rather than
  // to the current pose, so offsets do not build up from frame to frame.
  if (!haveBase_) {
    haveBase_ = true;
    basePosition_ = t.localPosition();
    baseRotation_ = t.localRotation();
    baseScale_ = t.localScale();
  }
  time_ += dt * definition.speed;
  const float length = keys.back().time - keys.front().time;
  float at = time_;
  if (length > 0) {
    switch (definition.mode) {
      // fmod keeps the sign of its first argument, so adding length and wrapping again brings
      // negative times into range: with length 2, a time of -0.5 becomes 1.5.
      case LoopMode::Loop: at = std::fmod(std::fmod(time_, length) + length, length); break;
      case LoopMode::PingPong: {
        const float p = std::fmod(std::fmod(time_, 2 * length) + 2 * length, 2 * length);
        // The second half of the double cycle is mirrored: with length 2, time 3 gives 1 on the
        // way back.
        at = p <= length ? p : 2 * length - p;
        break;
      }
      case LoopMode::Once: at = std::clamp(time_, 0.0f, length); break;
    }
  }
  // Shifts the cycle onto the keys' own times, as the first key need not be at 0.
  at += keys.front().time;

  // Keys are expected in time order; the pair around `at` is interpolated.
  std::size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].time <= at) ++i;
  const LoopingKey& a = keys[i];
  // At the last key b is a itself, so span is 0 and that key is held.
  const LoopingKey& b = keys[std::min(i + 1, keys.size() - 1)];
  const float span = b.time - a.time;
  const float f = span > 0 ? std::clamp((at - a.time) / span, 0.0f, 1.0f) : 0.0f;
  const Vec3 position = glm::mix(a.position, b.position, f);
  // Slerp takes the shorter way round: keys at 0 and 270 degrees about one axis pass through -45
  // halfway, not 135.
  const Quat rotation = glm::slerp(quatFromEuler(a.rotation), quatFromEuler(b.rotation), f);
  const Vec3 scale = glm::mix(a.scale, b.scale, f);

  if (definition.animatePosition) t.setLocalPosition(definition.relative ? basePosition_ + position : position);
  if (definition.animateRotation) t.setLocalRotation(definition.relative ? baseRotation_ * rotation : rotation);
  if (definition.animateScale) t.setLocalScale(definition.relative ? baseScale_ * scale : scale);
}

}  // namespace eng
