// Keyframed motion of an object's own transform that repeats while the component is enabled (moving hazards).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

struct LoopingKey {
  float time = 0;  // seconds from the start of the cycle
  Vec3 position{0.0f};
  Vec3 rotation{0.0f};  // Euler angles in degrees
  Vec3 scale{1.0f};
};

enum class LoopMode {
  Loop,      // from the first key to the last, then again from the first
  PingPong,  // forwards, then backwards
  Once       // forwards, then holds the last key
};

struct LoopingAnimationDef {
  std::vector<LoopingKey> keys{};
  LoopMode mode = LoopMode::Loop;
  /// On: keys are offsets from the pose the object had when it first moved (positions added, rotations
  /// turned on top, scales multiplied). Off: keys are the local pose itself.
  bool relative = true;
  bool animatePosition = true;
  bool animateRotation = true;
  bool animateScale = false;
  float speed = 1;
};

class LoopingAnimation : public Component {
 public:
  std::string_view typeName() const override { return "LoopingAnimation"; }
  std::unique_ptr<Component> clone() const override;
  void dumpFields(JsonWriter& j) const override;

  LoopingAnimationDef definition;

  /// Seconds into the motion; disabling the component keeps it, so enabling again goes on from there.
  float time() const { return time_; }
  void setTime(float seconds) { time_ = seconds; }
  /// Moves on by dt game seconds and poses the object; run by the scene's animation system while enabled.
  void advance(float dt);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  float time_ = 0;
  bool haveBase_ = false;
  Vec3 basePosition_{0.0f};
  Quat baseRotation_{1, 0, 0, 0};
  Vec3 baseScale_{1.0f};
};

}  // namespace eng
