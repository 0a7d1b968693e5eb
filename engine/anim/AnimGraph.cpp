// State choice by parameters, tweens between states, keyframe and blend sampling, and layer blending.
#include "engine/anim/AnimGraph.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Channels keep quaternions as x, y, z, w, but the Quat constructor takes w first.
Quat toQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
Vec4 fromQuat(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

// Smooth starts and ends slowly: 0.25 becomes 0.0625 * 2.5, about 0.16.
float eased(AnimEase ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return ease == AnimEase::Smooth ? t * t * (3 - 2 * t) : t;
}

/// Index of the segment [i, i+1] holding x in points sorted by their first member, and the fraction in it.
template <class Points>
std::pair<std::size_t, float> locate(const Points& points, float x) {
  // The points must not be empty. With points at 0, 1 and 3, an x of 2 gives segment 1 and
  // fraction 0.5.
  if (x <= points.front().first) return {0, 0.0f};
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const float a = points[i].first, b = points[i + 1].first;
    if (x < b) return {i, b > a ? (x - a) / (b - a) : 0.0f};
  }
  // At or past the end the last index comes back, which has no right neighbour; sample checks for
  // that and takes the point alone.
  return {points.size() - 1, 0.0f};
}
}  // namespace

// The value that changes nothing when added or multiplied in, used where an additive layer does
// not animate a channel.
Vec4 AnimGraph::identity(AnimProperty property) {
  switch (property) {
    case AnimProperty::Rotation: return {0, 0, 0, 1};
    case AnimProperty::Scale: return {1, 1, 1, 0};
    default: return {0, 0, 0, 0};
  }
}

Vec4 AnimGraph::mix(AnimProperty property, const Vec4& a, const Vec4& b, float t) {
  if (property == AnimProperty::Rotation) return fromQuat(glm::slerp(toQuat(a), toQuat(b), t));
  return glm::mix(a, b, t);
}

AnimGraph::AnimGraph(const AnimatorDef& def) {
  for (const auto& l : def.layers) {
    Layer layer;
    layer.blending = l.blending;
    for (const auto& s : l.states) {
      State st{s.name, s.when, std::max(s.fadeSeconds, 0.0f), s.speed, s.ease, compile(s.pose), {}, s.loop, s.blendParameter, {}};
      for (const auto& k : s.keys) st.keys.emplace_back(k.time, compile(k.pose));
      // locate relies on ascending order; equal times keep the order of the definition.
      std::stable_sort(st.keys.begin(), st.keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const auto& p : s.blend) st.blend.emplace_back(p.at, compile(p.pose));
      std::stable_sort(st.blend.begin(), st.blend.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      layer.states.push_back(std::move(st));
    }
    layers_.push_back(std::move(layer));
  }
  // Needs its own loop: compile adds channels while the states are built, so the final count is
  // known only after the last layer.
  for (auto& layer : layers_) {
    layer.from.assign(channels_.size(), Vec4(0));
    layer.hadFrom.assign(channels_.size(), 0);
    layer.out.assign(channels_.size(), Vec4(0));
    layer.hasOut.assign(channels_.size(), 0);
  }
}

// Each pair of target and property gets one index, shared by all layers and states, and that index
// is also its place in the values passed to evaluate.
int AnimGraph::channelFor(const AnimValue& v) {
  for (std::size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].property == v.property && channels_[i].target == v.target) return int(i);
  channels_.push_back({v.target, v.property});
  return int(channels_.size() - 1);
}

AnimGraph::Pose AnimGraph::compile(const AnimPose& pose) {
  Pose out;
  for (const auto& v : pose) {
    // Euler angles are turned into quaternions once here, so that blends take the short way round.
    const Vec4 value = v.property == AnimProperty::Rotation ? fromQuat(quatFromEuler(Vec3(v.value))) : v.value;
    out.emplace_back(channelFor(v), value);
  }
  return out;
}

// With current at -1 the next evaluate enters its state without a fade, as there is no earlier
// pose to fade from.
void AnimGraph::reset() {
  for (auto& l : layers_) {
    l.current = -1;
    l.time = 0;
    l.fadeElapsed = l.fadeLength = 0;
    std::fill(l.hasOut.begin(), l.hasOut.end(), 0);
  }
}

std::string_view AnimGraph::currentState(std::size_t layer) const {
  if (layer >= layers_.size() || layers_[layer].current < 0) return {};
  return layers_[layer].states[std::size_t(layers_[layer].current)].name;
}

// All conditions must hold. A state without conditions always does, so it works as a fallback and
// hides those listed after it in its layer.
bool AnimGraph::holds(const State& s, const Parameters& p) const {
  for (const auto& c : s.when) {
    const float v = p.number(c.parameter);
    bool ok = false;
    switch (c.test) {
      case AnimTest::IsTrue: ok = p.flag(c.parameter); break;
      case AnimTest::IsFalse: ok = !p.flag(c.parameter); break;
      case AnimTest::Greater: ok = v > c.value; break;
      case AnimTest::Less: ok = v < c.value; break;
      case AnimTest::Equals: ok = v == c.value; break;
      case AnimTest::NotEquals: ok = v != c.value; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Channels the pose does not name keep what out already had, which lets sample stack poses.
void AnimGraph::put(const Pose& pose, std::vector<Vec4>& out, std::vector<char>& has) const {
  for (const auto& [ch, v] : pose) {
    out[std::size_t(ch)] = v;
    has[std::size_t(ch)] = 1;
  }
}

void AnimGraph::putBetween(const Pose& a, const Pose& b, float t, std::vector<Vec4>& out, std::vector<char>& has) const {
  // A channel that only the earlier point names is taken unmixed.
  for (const auto& [ch, va] : a) {
    Vec4 v = va;
    for (const auto& [chb, vb] : b)
      if (chb == ch) v = mix(channels_[std::size_t(ch)].property, va, vb, t);
    out[std::size_t(ch)] = v;
    has[std::size_t(ch)] = 1;
  }
  // Values only the later point names are taken as they are.
  for (const auto& [ch, vb] : b)
    if (!std::any_of(a.begin(), a.end(), [ch = ch](const auto& e) { return e.first == ch; })) {
      out[std::size_t(ch)] = vb;
      has[std::size_t(ch)] = 1;
    }
}

// Later writes win: the fixed pose is the base, the keys overwrite it, and the parameter blend
// overwrites both.
void AnimGraph::sample(const State& s, float time, const Parameters& p, std::vector<Vec4>& out, std::vector<char>& has) const {
  put(s.pose, out, has);
  if (!s.keys.empty()) {
    const float length = s.keys.back().first;
    float t = time;
    // With a length of 2, time 5 samples at 1. Without looping, a time past the end holds the last
    // key.
    if (s.loop && length > 0) t = std::fmod(std::max(time, 0.0f), length);
    const auto [i, f] = locate(s.keys, t);
    if (i + 1 < s.keys.size())
      putBetween(s.keys[i].second, s.keys[i + 1].second, f, out, has);
    else
      put(s.keys[i].second, out, has);
  }
  if (!s.blend.empty()) {
    const auto [i, f] = locate(s.blend, p.number(s.blendParameter));
    if (i + 1 < s.blend.size())
      putBetween(s.blend[i].second, s.blend[i + 1].second, f, out, has);
    else
      put(s.blend[i].second, out, has);
  }
}

// Runs the layers in order, each choosing a state, advancing its clock, sampling, fading and then
// blending into values. On entry values must hold one element per channel with the pose to build
// on, since override layers mix with it and additive ones add to it.
void AnimGraph::evaluate(float dt, const Parameters& params, std::span<const float> weights, std::vector<Vec4>& values) {
  const std::size_t n = channels_.size();
  scratch_.resize(n);
  scratchHas_.resize(n);
  for (std::size_t li = 0; li < layers_.size(); ++li) {
    Layer& L = layers_[li];
    if (L.states.empty()) continue;
    int chosen = -1;
    // The first state that holds wins, so the order of the states is their priority.
    for (std::size_t si = 0; si < L.states.size() && chosen < 0; ++si)
      if (holds(L.states[si], params)) chosen = int(si);
    if (chosen != L.current) {
      if (L.current >= 0 && chosen >= 0 && L.states[std::size_t(chosen)].fade > 0) {
        // Fades from the layer's last output, not from the old state's pose, so a fade interrupted
        // halfway goes on from what was showing.
        L.from = L.out;
        L.hadFrom = L.hasOut;
        L.fadeElapsed = 0;
        L.fadeLength = L.states[std::size_t(chosen)].fade;
      } else {
        // Entering from no state, losing every state or a zero fade is an immediate cut.
        L.fadeLength = 0;
      }
      L.current = chosen;
      // The entry frame adds no dt: the new state is sampled at 0 and a fade begins fully on the
      // old pose.
      L.time = 0;
    } else {
      L.time += dt * (chosen >= 0 ? L.states[std::size_t(chosen)].speed : 1.0f);
      L.fadeElapsed += dt;
    }
    const bool additive = L.blending == AnimLayerBlend::Additive;
    // Only the flags are cleared; scratch_ keeps old numbers, so an element counts only where its
    // flag is set.
    std::fill(scratchHas_.begin(), scratchHas_.end(), 0);
    if (chosen >= 0) sample(L.states[std::size_t(chosen)], L.time, params, scratch_, scratchHas_);

    // A running fade implies a chosen state, because losing the state zeroes fadeLength; the index
    // on the next line depends on that.
    const bool fading = L.fadeLength > 0 && L.fadeElapsed < L.fadeLength;
    const float k = fading ? eased(L.states[std::size_t(chosen)].ease, L.fadeElapsed / L.fadeLength) : 1.0f;
    for (std::size_t c = 0; c < n; ++c) {
      const AnimProperty prop = channels_[c].property;
      // What "not animated by this layer" means: the layers below for override, nothing added for additive.
      const Vec4 absent = additive ? identity(prop) : values[c];
      if (fading && (L.hadFrom[c] || scratchHas_[c])) {
        // A side that lacks the channel is replaced by absent. An additive position offset of 4
        // that the new state does not name is at 3 when k is 0.25.
        L.out[c] = mix(prop, L.hadFrom[c] ? L.from[c] : absent, scratchHas_[c] ? scratch_[c] : absent, k);
        L.hasOut[c] = 1;
      } else {
        L.out[c] = scratch_[c];
        L.hasOut[c] = scratchHas_[c];
      }
    }
    // A layer without a weight counts as 0. It is skipped only here, after its state and clock
    // have moved on, so raising the weight later shows it in mid-state.
    const float w = li < weights.size() ? std::clamp(weights[li], 0.0f, 1.0f) : 0.0f;
    if (w <= 0) continue;
    for (std::size_t c = 0; c < n; ++c) {
      if (!L.hasOut[c]) continue;
      const AnimProperty prop = channels_[c].property;
      if (!additive) {
        values[c] = mix(prop, values[c], L.out[c], w);
      } else if (prop == AnimProperty::Rotation) {
        // The layer's rotation is scaled by turning from identity, then multiplied on the right,
        // so it acts in the axes of the pose beneath. Normalizing stops rounding errors from
        // building up.
        values[c] = fromQuat(glm::normalize(toQuat(values[c]) * glm::slerp(Quat(1, 0, 0, 0), toQuat(L.out[c]), w)));
      } else if (prop == AnimProperty::Scale) {
        // Scale offsets multiply: 1.2 at weight 0.5 gives a factor of 1.1.
        values[c] *= glm::mix(Vec4(1), L.out[c], w);
      } else {
        values[c] += L.out[c] * w;
      }
    }
  }
}

}  // namespace eng
