// The main-menu controller: first-run set-up, cash, sound, the chain of panels and the loading bar.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class Object;
class Button;
class Slider;
class Text;
}  // namespace eng

class LGENQ : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "LGENQ"; }

  eng::Object* MainPanel = nullptr;
  eng::Object* LoadingPanel = nullptr;
  eng::Object* QuitPanel = nullptr;
  /// The menu's loading overlay; the menu only holds it.
  eng::Object* addloading = nullptr;
  eng::Slider* loadingbar = nullptr;
  std::vector<eng::Button*> LevelNum;
  std::vector<eng::Button*> levelnum2;
  std::vector<eng::Button*> levelnum3;
  eng::Text* Cashin = nullptr;
  eng::Object* modeSelection = nullptr;
  eng::Object* Impossibletrack = nullptr;
  eng::Object* Ramptrack = nullptr;
  eng::Object* soundonbtnb = nullptr;
  eng::Object* soundoffbtn = nullptr;
  eng::Object* DeathTrack = nullptr;
  std::vector<eng::Object*> Rampslevelsimg;
  std::vector<eng::Object*> stuntsimg;
  std::vector<eng::Object*> DeathImg;

  /// The running menu controller.
  inline static LGENQ* inst = nullptr;

  void OnPlay();
  void Rampstracks();
  void Impossibletracks();
  void DeathTracks();
  void LevelSelection(int num);
  void LevelBackbtn();
  void OnQuit();
  void OnQuitYes();
  void OnQuitNo();
  void soundfun();
  void rateUs();
  void moreApps();
  eng::Routine Onload();
  /// Stops a loading bar that is still filling and shows the level list of the stored mode again (the
  /// back key on the loading panel); too late once the bar is full.
  void cancelLoading();

  /// The loading bar's value at which "GamePlay" is loaded.
  static constexpr float kLoadedValue = 20;
  /// How fast the bar fills, per second of game time.
  static constexpr float kFillRate = 4;

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void bind(eng::Bindings& b) override;

 private:
  void unlockLevels(int counter, const std::vector<eng::Button*>& buttons, const std::vector<eng::Object*>& locks);
  void openMode(eng::Object* track, int mode);

  bool isloading = false;
};
