/*
 * Answers whether the game is online, writes an optional debug log and wraps the preferences store
 * in typed helpers. The store is passed in on each call; the debug flag and reachability override
 * are static, so they apply to the whole process.
 */
#include "promo/UtilsSdk.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkReachability.h"

namespace BrindleAdSdk {

bool UtilsSdk::isInternetConnected(eng::Engine& engine) {
  // Forced offline is tested first, so it wins even over an override of true. An override of false
  // is still an answer; an empty one leaves it to the platform.
  if (engine.module<eng::NetworkReachability>().forceOffline()) return false;
  if (reachabilityOverride) return *reachabilityOverride;
  return engine.module<eng::NetworkReachability>().isReachable();
}

void UtilsSdk::Log(const std::string& msg) {
  if (isDebugOn) eng::logInfo(msg);
}

// Flags are stored as integers: 1 is true, and another number, such as 2, reads as false.
bool UtilsSdk::getBooleanValue(eng::PreferencesStore& s, const std::string& name) { return s.getInt(name) == 1; }
void UtilsSdk::setBooleanValue(eng::PreferencesStore& s, const std::string& name, bool v) { s.setInt(name, v ? 1 : 0); }
std::string UtilsSdk::getStringValue(eng::PreferencesStore& s, const std::string& name) { return s.getString(name); }
void UtilsSdk::setStringValue(eng::PreferencesStore& s, const std::string& name, const std::string& v) { s.setString(name, v); }
int UtilsSdk::getIntValue(eng::PreferencesStore& s, const std::string& name) { return s.getInt(name); }
void UtilsSdk::setIntValue(eng::PreferencesStore& s, const std::string& name, int v) { s.setInt(name, v); }
std::string UtilsSdk::getAdID(eng::PreferencesStore& s, const std::string& adName) { return s.getString(adName); }
void UtilsSdk::setAdID(eng::PreferencesStore& s, const std::string& adName, const std::string& id) { s.setString(adName, id); }
bool UtilsSdk::isRated(eng::PreferencesStore& s) { return s.getInt(appRateKey) == 1; }
void UtilsSdk::setRating(eng::PreferencesStore& s) { s.setInt(appRateKey, 1); }

}  // namespace BrindleAdSdk
