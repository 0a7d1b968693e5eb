// A curve of keys with tangents (Hermite between keys, flat beyond the ends): the bike's steering limit by speed.
#pragma once

#include <vector>

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class KeyCurve {
 public:
  KeyCurve() = default;
  explicit KeyCurve(std::vector<CurveKey> keys);
  /// The value at t; the first key's value before it and the last key's after it; 0 without keys.
  float evaluate(float t) const;
  const std::vector<CurveKey>& keys() const { return keys_; }

 private:
  std::vector<CurveKey> keys_;  // in time order
};
