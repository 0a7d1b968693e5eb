// Frame and physics-step timing: scaled and real frame times, time since start, the fixed step.
#pragma once

#include <cstdint>

namespace eng {

class Time {
 public:
  /// Scaled length of this frame; during physics-step calls it reads the physics step instead.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Scaled seconds since start (the physics clock during physics-step calls).
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() const { return unscaledTime_; }
  std::int64_t frameCount() const { return frameCount_; }

  float timeScale() const { return timeScale_; }
  /// Negative scales are treated as 0.
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 1e-4f ? dt : 1e-4f; }
  /// A frame never counts as longer than this, so a stall does not trigger a burst of physics steps.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void setMaximumDeltaTime(float dt) { maximumDeltaTime_ = dt; }
  bool inFixedStep() const { return inFixedStep_; }
  /// Scaled time the clock has run past the last physics step (render interpolation blends by it).
  double pendingFixedTime() const { return accumulator_; }

  // Driven by the engine loop.
  void beginFrame(float realSeconds);
  /// How many physics steps this frame owes; each one is then run between beginFixedStep and endFixedStep.
  int takeFixedSteps();
  void beginFixedStep() { inFixedStep_ = true; }
  void endFixedStep() {
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = false;
  }

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double fixedTime_ = 0;
  double unscaledTime_ = 0;
  double accumulator_ = 0;
  std::int64_t frameCount_ = 0;
  float timeScale_ = 1;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  bool inFixedStep_ = false;
};

}  // namespace eng
