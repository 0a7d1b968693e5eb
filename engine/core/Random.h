// Seedable random numbers for the game (one generator per engine, so a seed replays a run).
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void seed(std::uint64_t seed) { gen_.seed(seed); }
  /// An integer in [min, max); min when the range is empty.
  int range(int min, int max);
  /// A float in [min, max].
  float range(float min, float max);
  /// A float in [0, 1].
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace eng
