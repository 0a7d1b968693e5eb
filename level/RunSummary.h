// What a run did, for the level-complete panel: the driving time from "GO" to the finish, the flags taken
// and stunt zones entered, all the cash the finish paid, and the course's best time over all vehicles
// with a mark when this run set it. Best times are kept per mode and level.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"

namespace eng {
class Text;
}

class MAPlayUI;
class player_Car;

class RunSummary : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "RunSummary"; }
  void dumpFields(eng::JsonWriter& j) const override;

  MAPlayUI* controller = nullptr;
  /// Shown while the start countdown runs; the clock waits for it to close.
  eng::Object* countdownPanel = nullptr;
  eng::Text* timeText = nullptr;
  eng::Text* flagsText = nullptr;
  eng::Text* stuntsText = nullptr;
  eng::Text* cashText = nullptr;
  eng::Text* bestText = nullptr;
  eng::Object* newBest = nullptr;

  /// The store key of a course's best time, in seconds.
  static std::string bestTimeKey(int mode, int level);
  /// Minutes, seconds and tenths: "1:05.3".
  static std::string clockText(double seconds);

  double drivingSeconds() const { return seconds_; }
  bool finished() const { return finished_; }

 protected:
  void update() override;

 private:
  void finish();
  void show();
  int flagsTaken() const;
  int stuntZones() const;

  bool running_ = false;
  bool finished_ = false;
  double seconds_ = 0;
  int cashAtStart_ = 0;
  std::optional<int> shownCash_;
};
