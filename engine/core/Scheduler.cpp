// Scheduler implementation. Entries are kept in start order; dead ones are swept after each tick.
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace eng {

// Keeps routines and delayed calls in one list and runs those that are due on each tick, in start
// order. When a routine stops at a wait, arm turns that wait into a due time and notes the frame,
// and isDue tests both later. Stopping, cancelling and forgetting only mark entries dead. compact
// then removes them, at once or, while a tick is running, after its loop, so the indices tick uses
// stay valid.
void Scheduler::arm(Entry& e) {
  RoutineWait& w = e.routine.wait();
  switch (w.kind) {
    case RoutineWait::Kind::GameSeconds: e.due = time_.time() + w.seconds; e.realTime = false; break;
    case RoutineWait::Kind::RealSeconds: e.due = time_.realtimeSinceStartup() + w.seconds; e.realTime = true; break;
    default: break;
  }
  e.frame = time_.frameCount();
}

void Scheduler::startRoutine(Behaviour* owner, Routine routine, std::string name) {
  if (!routine.valid()) return;
  // The first stretch runs before an entry exists, so a routine that ends without waiting never
  // enters the list.
  routine.resume();
  if (routine.done()) return;
  Entry e;
  e.owner = owner;
  e.name = std::move(name);
  e.isRoutine = true;
  e.routine = std::move(routine);
  arm(e);
  entries_.push_back(std::move(e));
}

void Scheduler::stopRoutines(const Behaviour* owner, std::string_view name, bool byNameOnly) {
  for (Entry& e : entries_)
    if (e.isRoutine && e.owner == owner && (!byNameOnly || e.name == name)) e.dead = true;
  if (!ticking_) compact();
}

void Scheduler::schedule(Behaviour* owner, std::string name, float delay, float period, std::function<void()> call) {
  Entry e;
  e.owner = owner;
  e.name = std::move(name);
  e.call = std::move(call);
  // A negative delay counts as 0. The due time is on the game clock, so the time scale stretches
  // it.
  e.due = time_.time() + std::max(0.0f, delay);
  e.period = period;
  e.frame = time_.frameCount();
  entries_.push_back(std::move(e));
}

void Scheduler::cancelCalls(const Behaviour* owner, std::string_view name) {
  for (Entry& e : entries_)
    if (!e.isRoutine && e.owner == owner && (name.empty() || e.name == name)) e.dead = true;
  if (!ticking_) compact();
}

bool Scheduler::hasCall(const Behaviour* owner, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.dead && !e.isRoutine && e.owner == owner && (name.empty() || e.name == name);
  });
}

void Scheduler::forget(const Behaviour* owner) {
  for (Entry& e : entries_)
    if (e.owner == owner) e.dead = true;
  if (!ticking_) compact();
}

bool Scheduler::isDue(Entry& e) const {
  // The frame test holds back a call with no delay: scheduled in frame 10, it is due by time at
  // once but runs in frame 11 at the earliest.
  if (!e.isRoutine) return time_.time() >= e.due && time_.frameCount() > e.frame;
  RoutineWait& w = e.routine.wait();
  switch (w.kind) {
    case RoutineWait::Kind::GameSeconds: return time_.time() >= e.due;
    case RoutineWait::Kind::RealSeconds: return time_.realtimeSinceStartup() >= e.due;
    // A wait with no condition counts as met.
    case RoutineWait::Kind::Until: return !w.condition || w.condition();
    case RoutineWait::Kind::Frame:
    case RoutineWait::Kind::None: return time_.frameCount() > e.frame;
  }
  return true;
}

void Scheduler::tick() {
  ticking_ = true;
  // Entries started during this tick wait for the next frame; index access because calls may append.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].dead || !isDue(entries_[i])) continue;
    if (entries_[i].isRoutine) {
      // Move the routine out so that a routine which starts others cannot see it relocated.
      Routine r = std::move(entries_[i].routine);
      r.resume();
      // The routine may have stopped itself or lost its owner while it ran, which marks the entry
      // dead; putting it back would revive it.
      if (r.done() || entries_[i].dead) {
        entries_[i].dead = true;
        continue;
      }
      entries_[i].routine = std::move(r);
      arm(entries_[i]);
    } else {
      // Run a copy: the call may schedule others, and a growing vector would move the function
      // while it runs.
      std::function<void()> call = entries_[i].call;
      if (entries_[i].period > 0) {
        // Counted from the last due time, not from now, so lateness does not add up: due at 1.0
        // with period 0.5 and run at 1.02, it is next due at 1.5.
        entries_[i].due += entries_[i].period;
        entries_[i].frame = time_.frameCount();
      } else {
        // Dead before it runs, so inside the call hasCall no longer counts it and the same name
        // can be scheduled again.
        entries_[i].dead = true;
      }
      call();
    }
  }
  ticking_ = false;
  compact();
}

void Scheduler::compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

std::size_t Scheduler::routineCount() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.isRoutine && !e.dead; });
}

std::size_t Scheduler::callCount() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.isRoutine && !e.dead; });
}

}  // namespace eng
