// An animation controller: named parameters, layer weights and playback speed that drive its states.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Animator : public Component {
 public:
  std::string_view typeName() const override { return "Animator"; }
  void dumpFields(JsonWriter& j) const override;

  void setBool(std::string_view name, bool v) { bools_[std::string(name)] = v; }
  bool getBool(std::string_view name) const;
  void setFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
  float getFloat(std::string_view name) const;
  void setInteger(std::string_view name, int v) { ints_[std::string(name)] = v; }
  int getInteger(std::string_view name) const;
  void setLayerWeight(int layer, float weight);
  float getLayerWeight(int layer) const;
  float speed = 1;

 private:
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
  std::vector<float> layerWeights_{1.0f};
};

}  // namespace eng
