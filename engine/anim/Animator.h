// An animation controller: named parameters, layer weights and playback speed that drive its states.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimGraph.h"
#include "engine/anim/AnimatorDef.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Object;

enum class AvatarIKGoal { LeftHand, RightHand };

class Animator : public Component {
 public:
  std::string_view typeName() const override { return "Animator"; }
  std::unique_ptr<Component> clone() const override;
  void dumpFields(JsonWriter& j) const override;

  void setBool(std::string_view name, bool v) { bools_[std::string(name)] = v; }
  bool getBool(std::string_view name) const;
  void setFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
  float getFloat(std::string_view name) const;
  void setInteger(std::string_view name, int v) { ints_[std::string(name)] = v; }
  int getInteger(std::string_view name) const;
  void setLayerWeight(int layer, float weight);
  float getLayerWeight(int layer) const;
  /// Playback speed of every state and tween; 0 holds the pose, negative counts as 0.
  float speed = 1;

  /// Gives the animator its states; the layers start over, with the weights the description gives them.
  void setDescription(AnimatorDef def);
  const AnimatorDef& description() const { return def_; }
  /// The name of the state a layer shows now ("" before the first frame or for an unknown layer).
  std::string_view currentState(int layer) const;

  /// IK goals in world space; they stay until changed, and apply only with a weight above 0.
  void setIKPosition(AvatarIKGoal goal, const Vec3& position) { ik(goal).position = position; }
  void setIKRotation(AvatarIKGoal goal, const Quat& rotation) { ik(goal).rotation = rotation; }
  void setIKPositionWeight(AvatarIKGoal goal, float weight) { ik(goal).positionWeight = weight; }
  void setIKRotationWeight(AvatarIKGoal goal, float weight) { ik(goal).rotationWeight = weight; }
  Vec3 getIKPosition(AvatarIKGoal goal) const { return ik(goal).position; }
  float getIKPositionWeight(AvatarIKGoal goal) const { return ik(goal).positionWeight; }
  void setLookAtPosition(const Vec3& position) { lookAtPosition_ = position; }
  void setLookAtWeight(float weight) { lookAtWeight_ = weight; }
  Vec3 lookAtPosition() const { return lookAtPosition_; }
  float lookAtWeight() const { return lookAtWeight_; }

  /// Moves the states on by dt game seconds (times speed), poses the objects, then runs the IK pass.
  /// The scene's animation system calls it once a frame after the late-frame calls.
  void advance(float dt);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  struct IkGoal {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    float positionWeight = 0;
    float rotationWeight = 0;
  };
  IkGoal& ik(AvatarIKGoal g) { return ikGoals_[g == AvatarIKGoal::LeftHand ? 0 : 1]; }
  const IkGoal& ik(AvatarIKGoal g) const { return ikGoals_[g == AvatarIKGoal::LeftHand ? 0 : 1]; }
  Object* resolve(const std::string& path);
  void pose(float dt);
  void runIk();
  void restoreIkBones();
  void rememberIkBone(Object& bone);

  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
  std::vector<float> layerWeights_{1.0f};

  AnimatorDef def_;
  AnimGraph graph_;
  std::vector<Vec4> rest_;
  std::vector<char> restKnown_;
  std::vector<char> missingLogged_;
  std::vector<Vec4> values_;
  std::array<IkGoal, 2> ikGoals_{};
  Vec3 lookAtPosition_{0.0f};
  float lookAtWeight_ = 0;
  // Bones the IK pass turned, with their rotation before it, so that the next frame starts from the animated pose.
  std::vector<std::pair<std::string, Quat>> ikRestore_;
  bool ikMissingLogged_ = false;
};

}  // namespace eng
