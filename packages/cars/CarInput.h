// What the driver asks of the car this frame, from whichever source.
#pragma once

namespace cars {

struct CarInput {
  float throttle = 0;  // 0..1
  float brake = 0;     // 0..1; held at a standstill it selects reverse
  float steer = 0;     // -1 (left) .. 1 (right)
  bool handbrake = false;
};

}  // namespace cars
