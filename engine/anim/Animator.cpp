// Animator parameters, the binding of the description's values to objects, and the IK pass.
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorIKReceiver.h"
#include "engine/anim/IkSolver.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// Lends the animator's three parameter maps to the graph. It holds references, not copies, so it
// must not outlive those maps; pose creates it as a temporary that lives just for the evaluate
// call.
class ParameterView : public AnimGraph::Parameters {
 public:
  ParameterView(const std::map<std::string, bool, std::less<>>& b, const std::map<std::string, float, std::less<>>& f,
                const std::map<std::string, int, std::less<>>& i)
      : b_(b), f_(f), i_(i) {}
  bool flag(std::string_view name) const override {
    auto it = b_.find(name);
    return it != b_.end() && it->second;
  }
  float number(std::string_view name) const override {
    // One name may sit in several maps: the float wins over the integer, and the integer over the
    // bool. With a float of 0.5 and an integer of 2 under the same name the graph reads 0.5; a
    // lone bool that is true reads 1.
    if (auto it = f_.find(name); it != f_.end()) return it->second;
    if (auto it = i_.find(name); it != i_.end()) return float(it->second);
    return flag(name) ? 1.0f : 0.0f;
  }

 private:
  const std::map<std::string, bool, std::less<>>& b_;
  const std::map<std::string, float, std::less<>>& f_;
  const std::map<std::string, int, std::less<>>& i_;
};

std::string_view propertyName(AnimProperty p) {
  switch (p) {
    case AnimProperty::Position: return "position";
    case AnimProperty::Rotation: return "rotation";
    case AnimProperty::Scale: return "scale";
    case AnimProperty::AnchoredPosition: return "anchored position";
    case AnimProperty::Color: return "colour";
  }
  return "?";
}

/// Reads a property; false when the object lacks the component it lives on.
bool readValue(Object& o, AnimProperty p, Vec4& out) {
  const Transform& t = o.transform();
  switch (p) {
    case AnimProperty::Position: out = Vec4(t.localPosition(), 0); return true;
    case AnimProperty::Rotation: {
      // Stored with w last, the order the graph's rotation channels use.
      const Quat q = t.localRotation();
      out = {q.x, q.y, q.z, q.w};
      return true;
    }
    case AnimProperty::Scale: out = Vec4(t.localScale(), 0); return true;
    case AnimProperty::AnchoredPosition:
      if (auto* r = o.get<RectTransform>()) {
        out = Vec4(r->anchoredPosition, 0, 0);
        return true;
      }
      return false;
    case AnimProperty::Color:
      if (auto* g = o.get<Graphic>()) {
        out = g->color;
        return true;
      }
      return false;
  }
  return false;
}

// The counterpart of readValue: both must agree on how a property is laid out in the Vec4. A
// missing component is passed over, though pose calls this just for objects readValue accepted in
// the same pass.
void writeValue(Object& o, AnimProperty p, const Vec4& v) {
  Transform& t = o.transform();
  switch (p) {
    case AnimProperty::Position: t.setLocalPosition(Vec3(v)); break;
    // The Quat constructor takes w first while the channel keeps it last, so the components are
    // reordered here; passing them straight through would give a different rotation.
    case AnimProperty::Rotation: t.setLocalRotation(Quat(v.w, v.x, v.y, v.z)); break;
    case AnimProperty::Scale: t.setLocalScale(Vec3(v)); break;
    case AnimProperty::AnchoredPosition:
      if (auto* r = o.get<RectTransform>()) r->anchoredPosition = Vec2(v);
      break;
    case AnimProperty::Color:
      if (auto* g = o.get<Graphic>()) g->color = v;
      break;
  }
}
}  // namespace

bool Animator::getBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

float Animator::getFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it != floats_.end() ? it->second : 0.0f;
}

int Animator::getInteger(std::string_view name) const {
  auto it = ints_.find(name);
  return it != ints_.end() ? it->second : 0;
}

void Animator::setLayerWeight(int layer, float weight) {
  if (layer < 0) return;
  // Growing fills the layers in between with 0: from the single weight {1}, setting layer 3 to 0.5
  // gives {1, 0, 0, 0.5}.
  if (std::size_t(layer) >= layerWeights_.size()) layerWeights_.resize(std::size_t(layer) + 1, 0.0f);
  layerWeights_[std::size_t(layer)] = weight < 0 ? 0 : (weight > 1 ? 1 : weight);
}

float Animator::getLayerWeight(int layer) const {
  return layer >= 0 && std::size_t(layer) < layerWeights_.size() ? layerWeights_[std::size_t(layer)] : 0.0f;
}

std::unique_ptr<Component> Animator::clone() const {
  auto c = std::make_unique<Animator>();
  // Has to come before the weights are copied, because it resets them to the description's own. It
  // also builds a fresh graph, so the copy starts with no current state and reads rest values from
  // its own object at its first pose.
  c->setDescription(def_);
  c->bools_ = bools_;
  c->floats_ = floats_;
  c->ints_ = ints_;
  c->layerWeights_ = layerWeights_;
  c->speed = speed;
  c->ikGoals_ = ikGoals_;
  c->lookAtPosition_ = lookAtPosition_;
  c->lookAtWeight_ = lookAtWeight_;
  return c;
}

void Animator::dumpFields(JsonWriter& j) const {
  j.key("bools").beginObject();
  for (const auto& [k, v] : bools_) j.field(k, v);
  j.endObject();
  j.key("floats").beginObject();
  for (const auto& [k, v] : floats_) j.field(k, double(v));
  j.endObject();
  j.key("ints").beginObject();
  for (const auto& [k, v] : ints_) j.field(k, v);
  j.endObject();
  j.key("states").beginArray();
  for (std::size_t i = 0; i < graph_.layerCount(); ++i) j.value(graph_.currentState(i));
  j.endArray();
}

// Rebuilds all that is indexed by channel, so the arrays sized here must keep the length of
// graph_.channels(). Clearing restKnown_ makes the next pose take the objects' values at that
// moment as rest. Parameters, IK goals and the pending bone restores are kept.
void Animator::setDescription(AnimatorDef def) {
  def_ = std::move(def);
  // Reads def_ rather than def, whose contents have just been moved away.
  graph_ = AnimGraph(def_);
  const std::size_t n = graph_.channels().size();
  rest_.assign(n, Vec4(0));
  restKnown_.assign(n, 0);
  missingLogged_.assign(n, 0);
  layerWeights_.clear();
  for (const auto& l : def_.layers) layerWeights_.push_back(std::clamp(l.weight, 0.0f, 1.0f));
  if (layerWeights_.empty()) layerWeights_.push_back(1.0f);
}

std::string_view Animator::currentState(int layer) const { return layer < 0 ? std::string_view() : graph_.currentState(std::size_t(layer)); }

void Animator::onEnable() { scene().system<AnimationSystem>().add(this); }

// Removal also works in the middle of a frame, since the system checks its live list before each
// advance.
void Animator::onDisable() {
  if (auto* s = scene().findSystem<AnimationSystem>()) s->remove(this);
}

// Looks the path up anew at each call, so no object pointer is held from one frame to the next;
// callers must handle null.
Object* Animator::resolve(const std::string& path) { return path.empty() ? &object() : object().findChild(path); }

// The order matters. Last frame's IK turns are undone first; otherwise pose could record a turned
// bone as its rest value, and bones that no channel animates would turn further each frame. IK
// then works on the finished pose.
void Animator::advance(float dt) {
  restoreIkBones();
  pose(dt * std::max(speed, 0.0f));
  runIk();
}

// Fills values_ with rest values, lets the graph blend its layers over them, and writes the result
// back. Starting from rest instead of last frame's result keeps additive offsets from piling up: a
// rest of 1 with an offset of 0.2 gives 1.2 every frame.
void Animator::pose(float dt) {
  const auto& channels = graph_.channels();
  if (channels.empty()) return;
  // An entry stays null when its value could not be read, and the write loop then skips that
  // channel.
  std::vector<Object*> targets(channels.size(), nullptr);
  values_.resize(channels.size());
  for (std::size_t c = 0; c < channels.size(); ++c) {
    Object* o = resolve(channels[c].target);
    Vec4 now;
    if (o && readValue(*o, channels[c].property, now)) {
      targets[c] = o;
      // The value found the first time is where the animation returns when no state animates it.
      if (!restKnown_[c]) {
        rest_[c] = now;
        restKnown_[c] = 1;
      }
    } else if (!missingLogged_[c]) {
      // Marks the channel so that the warning appears once, not every frame, until a new
      // description clears the marks.
      missingLogged_[c] = 1;
      logWarning("Animator on " + object().name() + ": " +
                 (o ? "\"" + channels[c].target + "\" has nothing with a " + std::string(propertyName(channels[c].property))
                    : "no object \"" + channels[c].target + "\"") +
                 "; that value is not animated");
    }
    values_[c] = restKnown_[c] ? rest_[c] : AnimGraph::identity(channels[c].property);
  }
  graph_.evaluate(dt, ParameterView(bools_, floats_, ints_), layerWeights_, values_);
  for (std::size_t c = 0; c < channels.size(); ++c)
    if (targets[c]) writeValue(*targets[c], channels[c].property, values_[c]);
}

void Animator::restoreIkBones() {
  // Backwards, so that a bone turned twice gets the rotation it had before the first turn.
  for (auto it = ikRestore_.rbegin(); it != ikRestore_.rend(); ++it)
    if (Object* o = resolve(it->first)) o->transform().setLocalRotation(it->second);
  ikRestore_.clear();
}

// Records the bone as a path relative to the animator's object, so a bone destroyed before the
// next frame resolves to null instead of leaving a dangling pointer. Walking up from "Hand" under
// "Arm" builds "Hand", then "Arm/Hand"; the animator's own object gives "".
void Animator::rememberIkBone(Object& bone) {
  std::string path;
  for (const Object* o = &bone; o && o != &object(); o = o->parent()) path = o->name() + (path.empty() ? "" : "/" + path);
  ikRestore_.emplace_back(path, bone.transform().localRotation());
}

void Animator::runIk() {
  // Receivers run before any goal is read, so what they set applies in this same frame.
  for (auto& c : object().components())
    if (auto* r = dynamic_cast<AnimatorIKReceiver*>(c.get()); r && c->isActiveAndEnabled()) r->onAnimatorIK(*this, 0);

  const std::pair<const AnimIkChain*, const IkGoal*> limbs[] = {{&def_.leftHand, &ikGoals_[0]}, {&def_.rightHand, &ikGoals_[1]}};
  for (const auto& [chain, goal] : limbs) {
    // One positive weight is enough to go on: a hand with position weight 0 and rotation weight 1
    // is turned without being moved.
    if (chain->upper.empty() || (goal->positionWeight <= 0 && goal->rotationWeight <= 0)) continue;
    Object* upper = resolve(chain->upper);
    Object* lower = resolve(chain->lower);
    Object* end = resolve(chain->end);
    if (!upper || !lower || !end) {
      if (!ikMissingLogged_) {
        ikMissingLogged_ = true;
        logWarning("Animator on " + object().name() + ": an IK bone of \"" + chain->upper + "\" is missing; that hand is not placed");
      }
      continue;
    }
    // All three rotations must be saved before the solver runs, as it may turn each of these
    // bones.
    rememberIkBone(*upper);
    rememberIkBone(*lower);
    rememberIkBone(*end);
    IkSolver::twoBone(upper->transform(), lower->transform(), end->transform(), goal->position, goal->positionWeight,
                      goal->rotation, goal->rotationWeight);
  }
  // Runs after the limbs, so the head is aimed from wherever their turns have left it.
  if (!def_.head.empty() && lookAtWeight_ > 0) {
    if (Object* head = resolve(def_.head)) {
      rememberIkBone(*head);
      IkSolver::lookAt(head->transform(), lookAtPosition_, lookAtWeight_);
    }
  }
}

}  // namespace eng
