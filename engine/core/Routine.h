// Frame-stepped routines on C++20 coroutines, and the waits they can co_await.
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace eng {

/// What a suspended routine waits for; the scheduler tests it once per frame.
struct RoutineWait {
  enum class Kind { None, GameSeconds, RealSeconds, Frame, Until };
  Kind kind = Kind::None;
  float seconds = 0;
  std::function<bool()> condition;
};

/// A routine: write a member `Routine Name() { co_await WaitSeconds{1}; ... }` and start it on its behaviour.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return bool(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  /// Runs the routine up to its next wait.
  void resume() {
    if (handle_ && !handle_.done()) handle_.resume();
  }
  RoutineWait& wait() { return handle_.promise().wait; }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits this many seconds of scaled game time (forever at time scale 0).
inline detail::WaitAwaiter WaitSeconds(float seconds) { return {{RoutineWait::Kind::GameSeconds, seconds, {}}}; }
/// Waits this many seconds of real time, whatever the time scale.
inline detail::WaitAwaiter WaitRealSeconds(float seconds) { return {{RoutineWait::Kind::RealSeconds, seconds, {}}}; }
/// Waits until the next frame.
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::Frame, 0, {}}}; }
/// Waits until the condition holds; it is tested once per frame.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {{RoutineWait::Kind::Until, 0, std::move(condition)}};
}

}  // namespace eng
