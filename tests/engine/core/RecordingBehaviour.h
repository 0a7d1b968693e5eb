// A test behaviour that writes every lifecycle call it receives into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

// Collects lifecycle calls as "name.call" strings so a test can compare the exact order in which
// the engine made them. Recorder turns each hook it overrides into one entry in a Journal owned by
// the test, so several recorders sharing a journal give one interleaved sequence.
struct Journal {
  std::vector<std::string> calls;
  void add(const std::string& who, const char* what) { calls.push_back(who + "." + what); }
  // Hands over the entries and leaves the journal empty, so the next take() holds just what came
  // after this one.
  std::vector<std::string> take() { return std::exchange(calls, {}); }
};

class Recorder : public eng::Behaviour {
 public:
  explicit Recorder(Journal& journal) : journal_(journal) {}
  std::string_view typeName() const override { return "Recorder"; }
  std::string label() const { return object().name(); }
  // Set to false to keep fixedUpdate, update, lateUpdate and onGUI out of the journal; the other
  // hooks still record.
  bool recordFrames = true;

 protected:
  void awake() override { journal_.add(label(), "awake"); }
  void onEnable() override { journal_.add(label(), "onEnable"); }
  void start() override { journal_.add(label(), "start"); }
  void fixedUpdate() override {
    if (recordFrames) journal_.add(label(), "fixedUpdate");
  }
  void update() override {
    if (recordFrames) journal_.add(label(), "update");
  }
  void lateUpdate() override {
    if (recordFrames) journal_.add(label(), "lateUpdate");
  }
  void onGUI() override {
    if (recordFrames) journal_.add(label(), "onGUI");
  }
  void onDisable() override { journal_.add(label(), "onDisable"); }
  void onDestroy() override { journal_.add(label(), "onDestroy"); }

 private:
  // Must outlive the recorder, because onDisable and onDestroy still write to it during teardown.
  Journal& journal_;
};
