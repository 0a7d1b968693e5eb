// Runs a scene's routines, delayed calls and timers, each frame, in the order they were started.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace eng {

class Behaviour;
class Time;

class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}

  /// Runs the routine up to its first wait, then keeps it until it ends or is stopped.
  void startRoutine(Behaviour* owner, Routine routine, std::string name = {});
  void stopRoutines(const Behaviour* owner, std::string_view name = {}, bool byNameOnly = false);
  /// A call after a delay in game seconds, repeating with period > 0. Owned calls end with their owner.
  void schedule(Behaviour* owner, std::string name, float delay, float period, std::function<void()> call);
  void cancelCalls(const Behaviour* owner, std::string_view name = {});
  bool hasCall(const Behaviour* owner, std::string_view name) const;
  /// Drops everything the behaviour owns (it is being destroyed).
  void forget(const Behaviour* owner);

  /// Resumes every routine and runs every call that is due now.
  void tick();
  std::size_t routineCount() const;
  std::size_t callCount() const;
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    Behaviour* owner = nullptr;
    std::string name;
    bool isRoutine = false;
    bool dead = false;
    Routine routine;
    std::function<void()> call;
    double due = 0;
    bool realTime = false;
    float period = 0;
    std::int64_t frame = 0;
  };
  void arm(Entry& entry);
  bool isDue(Entry& entry) const;
  void compact();

  const Time& time_;
  std::vector<Entry> entries_;
  bool ticking_ = false;
};

}  // namespace eng
