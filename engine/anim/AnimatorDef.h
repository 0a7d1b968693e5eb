// The animator's description: layers of states, each a pose, keyframes or a parameter blend, and the IK bones.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class AnimProperty {
  Position,          // local position (x, y, z)
  Rotation,          // local rotation as Euler angles in degrees (x, y, z)
  Scale,             // local scale (x, y, z)
  AnchoredPosition,  // RectTransform::anchoredPosition (x, y)
  Color              // Graphic::color (r, g, b, a)
};

/// One animated value: a property of the object at `target`, a path of child names below the animator's
/// object ("" is the object itself, "root/Hips/Spine" a bone).
struct AnimValue {
  std::string target{};
  AnimProperty property = AnimProperty::Position;
  Vec4 value{0.0f};
};
using AnimPose = std::vector<AnimValue>;

struct AnimKey {
  float time = 0;  // seconds from the start of the state
  AnimPose pose{};
};

struct AnimBlendPoint {
  float at = 0;  // value of the blend parameter where this pose applies fully
  AnimPose pose{};
};

enum class AnimTest { IsTrue, IsFalse, Greater, Less, Equals, NotEquals };

/// A test of a parameter: IsTrue and IsFalse read bools; the others compare the float, integer or bool
/// (as 0 or 1) of that name with value. A parameter never set reads as false or 0.
struct AnimCondition {
  std::string parameter{};
  AnimTest test = AnimTest::IsTrue;
  float value = 0;
};

enum class AnimEase { Linear, Smooth };

struct AnimStateDef {
  std::string name{};
  /// The layer shows the first of its states whose conditions all hold; a state without any always holds,
  /// so it belongs last, as the default.
  std::vector<AnimCondition> when{};
  /// Seconds the tween from what the layer showed before into this state lasts. The first state a layer
  /// shows after the animator starts appears at once.
  float fadeSeconds = 0.25f;
  AnimEase ease = AnimEase::Linear;
  /// Constant values.
  AnimPose pose{};
  /// Keyframed values, interpolated between keys in time order; with loop they repeat, else the last key holds.
  std::vector<AnimKey> keys{};
  bool loop = true;
  /// Values that follow a float parameter, interpolated between the points and held beyond the first and last.
  std::string blendParameter{};
  std::vector<AnimBlendPoint> blend{};
  /// Playback speed of the keys, times the animator's speed.
  float speed = 1;
};

enum class AnimLayerBlend {
  Override,  // a layer at weight w moves each value it animates w of the way from the layers below to its own
  Additive   // a layer's values are offsets added on top, scaled by its weight
};

struct AnimLayerDef {
  std::string name{};
  /// The weight the layer starts with; Animator::setLayerWeight changes it.
  float weight = 1;
  AnimLayerBlend blending = AnimLayerBlend::Override;
  std::vector<AnimStateDef> states{};
};

/// Paths of a limb for inverse kinematics: the upper bone (upper arm), the lower one (forearm) and the end
/// (hand) that is brought to the goal. An empty upper path means the limb has no IK.
struct AnimIkChain {
  std::string upper{};
  std::string lower{};
  std::string end{};
};

struct AnimatorDef {
  std::vector<AnimLayerDef> layers{};
  AnimIkChain leftHand{};
  AnimIkChain rightHand{};
  /// The bone that turns to the look-at position; its forward is +z.
  std::string head{};
};

}  // namespace eng
