// Random number helpers; written out by hand so that results do not depend on the standard library's distributions.
#include "engine/core/Random.h"

namespace eng {

int Random::range(int min, int max) {
  if (max <= min) return min;
  const std::uint64_t span = std::uint64_t(std::int64_t(max) - std::int64_t(min));
  return int(std::int64_t(min) + std::int64_t(gen_() % span));
}

float Random::range(float min, float max) {
  const double unit = double(gen_() >> 11) * (1.0 / 9007199254740992.0);  // 53 bits into [0, 1)
  return float(min + (max - min) * unit);
}

}  // namespace eng
