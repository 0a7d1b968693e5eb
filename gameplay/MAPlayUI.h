// The gameplay controller: level activation at scene start, the vehicle showroom, and the run panels.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "gameplay/LevelPlacement.h"
#include "progress/GameplayMode.h"
#include "progress/MenuReturn.h"

namespace eng {
class Object;
class Text;
class Animator;
}  // namespace eng

/// A player's own course played in the place of a shipped level (the one its theme picks): that level's
/// object, end point and mode parts are used, and the run raises none of the modes' progress.
struct CustomCourseRun {
  GameplayMode mode = GameplayMode::Ramps;
  int level = 0;
  /// The store key the course's best time is kept under.
  std::string bestKey;
  /// The vehicle to drive; -1 keeps the showroom's choice.
  int vehicle = -1;
  /// From the editor: the showroom is skipped, and the ways out of the run go back to the editor.
  bool testDrive = false;
  /// The course's own end point (and the slot's base and bound), when the file could be read.
  std::optional<LevelPlacement> placement;
};

class MAPlayUI : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "MAPlayUI"; }

  eng::Object* RcPanel = nullptr;
  eng::Object* bikepanel = nullptr;
  eng::Object* PausePanel = nullptr;
  eng::Object* CarSelectionPanel = nullptr;
  eng::Object* drivecam = nullptr;
  eng::Object* carscam = nullptr;
  eng::Object* buybtn = nullptr;
  eng::Object* Selectbtn = nullptr;
  eng::Object* PurchasedText = nullptr;
  eng::Object* LowCashText = nullptr;
  eng::Object* LockImage = nullptr;
  eng::Object* addloading = nullptr;
  eng::Object* Endpoint = nullptr;
  eng::Object* boundery = nullptr;
  eng::Object* bbase = nullptr;
  eng::Object* FailPanel = nullptr;
  std::vector<eng::Object*> levels;
  std::vector<eng::Object*> CarModle;
  std::vector<eng::Object*> levels2;
  std::vector<eng::Object*> levels3;
  eng::Text* cash = nullptr;
  eng::Text* CashRequired = nullptr;
  eng::Animator* uianim = nullptr;
  /// The Death-mode health bar; its image's fill amount is the health left.
  eng::Object* ForDeathMode = nullptr;
  eng::Object* ParentImage = nullptr;

  /// The running controller.
  inline static MAPlayUI* inst = nullptr;
  /// The next-level path was taken: the menu opens at the level list (kept by the menu's layer).
  inline static bool& isnextClick = MenuReturn::isnextClick;
  /// The settings drawer is open.
  inline static bool tfunction = false;

  /// Set by the scene's builder for a player's course.
  std::optional<CustomCourseRun> customRun;
  /// The run playing is a player's own course.
  static bool playingCustomCourse() { return inst && inst->customRun; }
  /// Ends a test drive: back to the editor (the main menu in a game without one).
  void leaveTestDrive();
  bool inTestDrive() const { return customRun && customRun->testDrive; }

  // Scene start.
  void LevelSelection();
  void levelselection2();
  void levelselection3();

  // Showroom.
  void NextModleBtn();
  void PreviousModleBtn();
  void buyCars();
  void ModleSelctionBtn();
  void cameraReverse();
  void CarCheck();
  void textoff();
  eng::Routine NextCar();
  eng::Routine PreviousCar();

  // Run panels.
  void OnPause();
  void OnResume();
  void OnRestart();
  void OnCompleteRestart();
  void OnHome();
  void OnNext();
  void toglee();
  void rewardvido();
  void NewLevelFail();
  eng::Routine loadinghide();

  /// The vehicle on display (read-only outside the showroom).
  int modleNum() const { return ModleNum; }
  /// The vehicle on display is the motorbike (its model is "rigid_bike").
  bool ridesBike() const;
  /// The listener volume the player chose with the sound switch.
  float playerVolume() const;

  static constexpr int kRewardCash = 2000;
  static constexpr float kNoticeSeconds = 3;

 protected:
  void awake() override;
  void start() override;
  void onDisable() override;
  void onDestroy() override;
  void bind(eng::Bindings& b) override;

 private:
  void activateLevel(GameplayMode mode, const std::vector<eng::Object*>& levelObjects);
  void activateLevel(GameplayMode mode, int n);
  void activateLevel(GameplayMode mode, const std::vector<eng::Object*>& levelObjects, int n);
  /// Closes the showroom and starts the countdown; remember stores the vehicle as the player's choice.
  void confirmVehicle(bool remember);
  eng::Object* vehicle(int index) const;
  bool owned(int index) const;

  int ModleNum = 0;
  // A browse step is waiting for its frame; further presses are ignored until it lands.
  bool stepPending_ = false;
};
