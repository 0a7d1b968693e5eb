// Animator parameters.
#include "engine/anim/Animator.h"

#include "engine/core/JsonWriter.h"

namespace eng {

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
  if (std::size_t(layer) >= layerWeights_.size()) layerWeights_.resize(std::size_t(layer) + 1, 0.0f);
  layerWeights_[std::size_t(layer)] = weight < 0 ? 0 : (weight > 1 ? 1 : weight);
}

float Animator::getLayerWeight(int layer) const {
  return layer >= 0 && std::size_t(layer) < layerWeights_.size() ? layerWeights_[std::size_t(layer)] : 0.0f;
}

void Animator::dumpFields(JsonWriter& j) const {
  j.key("bools").beginObject();
  for (const auto& [k, v] : bools_) j.field(k, v);
  j.endObject();
}

}  // namespace eng
