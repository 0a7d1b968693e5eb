// The ad SDK's start-up: reads the shipped local document, then fetches the account and the global
// documents from the addresses the previous one gave, all inside a 10-second window of game time; then the
// icon pre-fetch starts. Its state is static, so it outlives the scene that ran it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "promo/BrindleNetworkHandlerDelegate.h"
#include "promo/XML.h"

namespace eng {
class Text;
class Texture;
class WebRequest;
}  // namespace eng

namespace BrindleAdSdk {

class Korvexlocal : public BrindleNetworkHandlerDelegate {
 public:
  std::string_view typeName() const override { return "Korvexlocal"; }

  static inline XML xmltype = XML::Local;
  static inline Korvexlocal* Korvexlocal_ins = nullptr;
  static inline bool onetimecall = true;
  static inline bool onetimetimer = true;
  static inline bool fourthcheck = false;
  static inline bool admanagercreated = false;

  /// Length of the window in seconds.
  float scenetime = 10;
  /// Where the loading words are shown, one after another (optional).
  eng::Text* loadingText = nullptr;

  void NetworkCallFailure(std::string errorMsg) override;
  void NetworkCallSuccess(std::string data) override;
  void setnextscentimer(float settime) { scenetime += settime; }
  void ShowNativeAd() {}
  void HideNativeAd() {}
  /// Shows the next loading word.
  void loadstrings();

  const std::vector<std::string>& loadingWords() const { return loading_Words; }
  const std::shared_ptr<eng::Texture>& disclaimer() const { return disclaimer_; }
  float elapsed() const { return time; }

  /// Back to the state of a fresh process (tests).
  static void reset();

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void bind(eng::Bindings& b) override;

 private:
  void startFetch();
  eng::Routine ReadLoadingWords();
  eng::Routine LoadDisclaimer();
  eng::Routine Probe();

  std::string filePath;
  std::string result;
  bool firstcheck = false;
  bool secondcheck = false;
  bool thirdcheck = false;
  float time = 0;
  std::vector<std::string> loading_Words;
  std::size_t nextWord_ = 0;
  std::shared_ptr<eng::Texture> disclaimer_;
  bool NetConnected = false;
};

}  // namespace BrindleAdSdk
