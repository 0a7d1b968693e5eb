// Pre-fetches the promoted apps' icons into the icon cache, one request at a time in list order, once the
// start-up has its configuration. Its place in the list is static, so a pre-fetch cut by a scene change
// goes on when the next scene's loader starts.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace BrindleAdSdk {

class LoadAdIcon : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "LoadAdIcon"; }

  static inline int iterateicon = 0;
  static inline bool running = false;

  /// Starts or continues the pre-fetch.
  void loadAddsicon();
  static void reset() {
    iterateicon = 0;
    running = false;
  }

 protected:
  void start() override;

 private:
  eng::Routine Temp_atbackend_GetAddPackage(std::string url, std::string package);
};

/// Hands the promoted apps whose icons are cached to the ad service, as its house adverts.
void refreshHouseAds(eng::Engine& engine);

}  // namespace BrindleAdSdk
