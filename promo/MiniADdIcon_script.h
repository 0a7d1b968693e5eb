// The cross-promotion icon: shows one of our other apps and opens its store page when tapped. With the
// carousel on, the first child holds the next app; every few seconds both slide left by the icon's width
// and the icon takes over the child's picture. Icons come from the icon cache or, once, from the network.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {
class Image;
class Object;
class Sprite;
class Texture;
}  // namespace eng

namespace BrindleAdSdk {

class MiniADdIcon_script : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "MiniADdIcon_script"; }

  bool switchadicon = false;
  float speed = 200;

  void OnMiniaddicon();
  void OnCrossbtn();
  void OnthisObject();

  /// The package id of an icon address (last path segment without its extension).
  static std::string GetProductName(const std::string& address);
  const std::string& currentPackage() const { return tempaddpackage; }
  const std::string& storeLink() const { return miniicon_url; }
  bool sliding() const { return checktransition; }

 protected:
  void start() override;
  void onEnable() override;
  void onGUI() override;
  void bind(eng::Bindings& b) override;

 private:
  eng::Routine GetAddPackage();
  eng::Routine temporaryload_icon();
  eng::Routine CallManageRoutine(float sec);
  eng::Routine CallswitchRoutine(float sec);
  void ManageswitchController();
  void switchicontransitionmanager();
  void do_transition();
  void rearrangethings();
  std::string drawAddress();
  /// The bytes of an icon from the cache, else downloaded (and cached when they decode). Empty on failure.
  std::shared_ptr<eng::Texture> decode(const std::string& bytes, const std::string& package);
  eng::Image* image() const;
  eng::Image* childImage() const;

  std::string url, miniicon_url, tempaddpackage, switchtempaddpackage, switchurl, tempurl;
  std::shared_ptr<eng::Sprite> tempaddsprite, switchtempaddsprite;
  bool checkurl = false;
  bool checkshowadd = true;
  bool isNicon = false;
  bool isTransicon = false;
  eng::Object* child = nullptr;
  float journeyLength = 0;
  double startTime = 0;
  eng::Vec2 startMarker{0}, endMarker{0};
  bool checktransition = false;
  int recursivecalls = 0;
  bool started_ = false;
};

/// Hides and re-shows its first child every few seconds; a cross-promotion icon there then picks a new app.
class SwapIcon : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "SwapIcon"; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void bind(eng::Bindings& b) override;

 private:
  eng::Routine SwapLoop();
  int sceneIndex = 0;
};

}  // namespace BrindleAdSdk
