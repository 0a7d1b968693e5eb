// A few values shared by the ad SDK's start-up and the cross-promotion icon.
#pragma once

#include <string>

namespace BrindleAdSdk {

struct AdIDs {
  /// N of the last parsed configuration document.
  static inline int NativePopupCount = 0;
  static inline std::string AppName;
  static inline std::string AppBundleID;
};

}  // namespace BrindleAdSdk
