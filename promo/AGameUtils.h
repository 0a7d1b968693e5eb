// The app's identity and links for the ad SDK: package id, developer name, the documents' pass phrase (a
// setting, read from data/game.ini), and the rate, more-apps and feedback links.
#pragma once

#include <filesystem>
#include <string>

namespace eng {
class Engine;
}

namespace BrindleAdSdk {

/// The [promo] section of game.ini.
struct PromoSettings {
  std::string cipherPassphrase;
  std::string packageName;
  std::string productName;
  std::string gameId;
  std::string emailId;
  std::string emailVersion = "1.0";
  /// The connectivity probe's address; empty skips the probe.
  std::string probeAddress;
  bool userConsent = true;
  static PromoSettings load(const std::filesystem::path& dataFolder);
};

struct AGameUtils {
  static inline std::string PACKAGE_NAME;
  static inline std::string MORE_APPS_DN;
  static inline std::string PRODUCT_NAME;
  static inline std::string EMAIL_VERSION = "1.0";
  static inline std::string EMAIL_ID;
  /// The pass phrase the shipped and remote documents were made with.
  static inline std::string Cipher_Passwords;
  static inline std::string PROBE_ADDRESS;
  /// The GameId the scenes' GameId components store.
  static inline std::string GAME_ID;
  /// The consent flag the scenes' facades hand to the ad service.
  static inline bool USER_CONSENT = true;

  /// Takes the values of the settings file.
  static void configure(const PromoSettings& settings);

  /// "market://details?id=" + the app's package id.
  static void rateUsLink(eng::Engine& engine);
  /// "market://search?q=pub:" + the maker's developer name (encoded, since it comes from a document).
  static void moreAppsLink(eng::Engine& engine);
  /// A mailto address to the feedback address with the product, package and version in the subject.
  static void SendFeedbackMail(eng::Engine& engine);
  static void initAnalytics() {}
  static void LogAnalyticEvent(const std::string&) {}
};

/// The program's start-up for the ad layer: settings from game.ini, the house ad service, mailto links.
void installPromo(eng::Engine& engine);

}  // namespace BrindleAdSdk
