// Small services of the ad SDK: the online test, its debug log and settings helpers over the store.
#pragma once

#include <optional>
#include <string>

namespace eng {
class Engine;
class PreferencesStore;
}  // namespace eng

namespace BrindleAdSdk {

class UtilsSdk {
 public:
  static inline bool isDebugOn = false;
  /// Tests stand in for the system's answer (a loopback server counts as "online" there).
  static inline std::optional<bool> reachabilityOverride;

  /// True when the platform reports the network reachable (by carrier data or local network).
  static bool isInternetConnected(eng::Engine& engine);
  /// Writes msg at information level when isDebugOn.
  static void Log(const std::string& msg);

  static bool getBooleanValue(eng::PreferencesStore& store, const std::string& name);
  static void setBooleanValue(eng::PreferencesStore& store, const std::string& name, bool value);
  static std::string getStringValue(eng::PreferencesStore& store, const std::string& name);
  static void setStringValue(eng::PreferencesStore& store, const std::string& name, const std::string& value);
  static int getIntValue(eng::PreferencesStore& store, const std::string& name);
  static void setIntValue(eng::PreferencesStore& store, const std::string& name, int value);
  static std::string getAdID(eng::PreferencesStore& store, const std::string& adName);
  static void setAdID(eng::PreferencesStore& store, const std::string& adName, const std::string& adID);
  static bool isRated(eng::PreferencesStore& store);
  static void setRating(eng::PreferencesStore& store);

 private:
  static inline const std::string appRateKey = "QMVAppRatedOrNot";
};

}  // namespace BrindleAdSdk
