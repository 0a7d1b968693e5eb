// The compiled form of an animator description: its channels, and the layers' state choice, tweens and blending.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorDef.h"

namespace eng {

class AnimGraph {
 public:
  /// What the graph asks about parameters; an unknown name reads as false or 0.
  class Parameters {
   public:
    virtual ~Parameters() = default;
    virtual bool flag(std::string_view name) const = 0;
    virtual float number(std::string_view name) const = 0;
  };

  struct Channel {
    std::string target;
    AnimProperty property;
  };

  AnimGraph() = default;
  explicit AnimGraph(const AnimatorDef& def);

  /// Every (target, property) pair any state animates, in first-use order. Rotations are quaternions (x, y, z, w).
  const std::vector<Channel>& channels() const { return channels_; }
  std::size_t layerCount() const { return layers_.size(); }

  /// Advances the layers by dt seconds and blends them over values, which come in holding each channel's rest value.
  void evaluate(float dt, const Parameters& params, std::span<const float> layerWeights, std::vector<Vec4>& values);
  /// The state a layer shows now ("" before the first evaluation).
  std::string_view currentState(std::size_t layer) const;
  /// Forgets the layers' states, so that the next evaluation starts afresh.
  void reset();

  /// The value of a property when nothing is added (additive layers) or nothing is known.
  static Vec4 identity(AnimProperty property);
  static Vec4 mix(AnimProperty property, const Vec4& a, const Vec4& b, float t);

 private:
  using Pose = std::vector<std::pair<int, Vec4>>;  // channel index, value
  struct State {
    std::string name;
    std::vector<AnimCondition> when;
    float fade, speed;
    AnimEase ease;
    Pose pose;
    std::vector<std::pair<float, Pose>> keys;
    bool loop;
    std::string blendParameter;
    std::vector<std::pair<float, Pose>> blend;
  };
  struct Layer {
    AnimLayerBlend blending;
    std::vector<State> states;
    int current = -1;
    float time = 0;
    // The tween into the current state starts from what the layer showed when it was chosen.
    std::vector<Vec4> from;
    std::vector<char> hadFrom;
    float fadeElapsed = 0, fadeLength = 0;
    std::vector<Vec4> out;
    std::vector<char> hasOut;
  };

  int channelFor(const AnimValue& v);
  Pose compile(const AnimPose& pose);
  bool holds(const State& s, const Parameters& p) const;
  void sample(const State& s, float time, const Parameters& p, std::vector<Vec4>& out, std::vector<char>& has) const;
  void put(const Pose& pose, std::vector<Vec4>& out, std::vector<char>& has) const;
  void putBetween(const Pose& a, const Pose& b, float t, std::vector<Vec4>& out, std::vector<char>& has) const;

  std::vector<Channel> channels_;
  std::vector<Layer> layers_;
  std::vector<Vec4> scratch_;
  std::vector<char> scratchHas_;
};

}  // namespace eng
