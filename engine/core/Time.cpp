// Frame clock bookkeeping.
#include "engine/core/Time.h"

#include <algorithm>

namespace eng {

void Time::beginFrame(float realSeconds) {
  ++frameCount_;
  unscaledDeltaTime_ = std::max(0.0f, realSeconds);
  unscaledTime_ += unscaledDeltaTime_;
  deltaTime_ = std::min(unscaledDeltaTime_, maximumDeltaTime_) * timeScale_;
  time_ += deltaTime_;
  accumulator_ += deltaTime_;
}

int Time::takeFixedSteps() {
  // A small tolerance keeps a frame that lasts exactly one step from missing it through rounding.
  const double step = fixedDeltaTime_;
  int steps = int((accumulator_ + 1e-7) / step);
  accumulator_ -= steps * step;
  if (accumulator_ < 0) accumulator_ = 0;
  const int cap = std::max(1, int(maximumDeltaTime_ / fixedDeltaTime_ + 0.5f));
  return std::min(steps, cap);
}

}  // namespace eng
