// The ad SDK's configuration: deciphers and parses the configuration documents and keeps what they set
// (the promoted apps' icon addresses, the developer name, the two remote document addresses).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
}
namespace eng {
class Engine;
}

namespace BrindleAdSdk {

class NetworkHandler;

class KorvexAds {
 public:
  /// More promoted apps than this in one document are not read (the count sizes arrays).
  static constexpr int kMaxPromotedApps = 64;

  static inline std::string Brindle_SDK_Version = "Version 1.10 Updated on 30/11/2019";
  static inline std::optional<std::string> dataObj;
  static inline bool isDataRead = false;
  static inline std::string packageName;
  static inline std::string UR;
  static inline std::string AUR;
  static inline std::string GUR;
  static inline std::vector<std::string> arrpackages;
  /// Icon addresses of the promoted apps that are not installed, on every platform.
  static inline std::vector<std::string> arlist;
  static inline int ScreenOrientation_Landscape = 1;
  static inline int ScreenOrientation_Portrait = 2;
  static inline int Current_ScreenOrientation = 1;
  /// 0 no fetch outcome yet, 1 failed or offline, 2 document received.
  static inline int isadIDS_loadcounter = 0;
  static inline bool korvexAdsSdk_initialized = false;
  static inline bool HaltEverything = false;

  static void setConfig(bool debugMode, const std::string& mpackageName, const std::string& AppName,
                        const std::string& AppBundleVersion, const std::shared_ptr<NetworkHandler>& networkHandObj,
                        int screen_Orientation);
  /// The outcome of a fetch: the body, or nothing for a failure.
  static void init(const std::optional<std::string>& data);
  static void setDataObj(const std::string& obj);
  /// The deciphered local document.
  static void temp_parsingxml(const std::string& obj);
  static void ParseJson();
  static void getIDs();
  /// The store package id of an icon address: the last path segment without its extension.
  static std::string GetProductName(const std::string& getstringname);
  static bool isapppresent(const std::string& appname);
  /// A random promoted app's icon address ("" when there is none).
  static std::string getaddsurlpackage(eng::Engine& engine);
  static std::string getUniqueID(eng::Engine& engine);

  /// True for an http or https address (scheme case ignored) with something after the "//".
  static bool isWebAddress(const std::string& address);
  /// Back to the state of a fresh process (tests).
  static void reset();

 private:
  static inline std::shared_ptr<pugi::xml_document> xmlObj;
};

}  // namespace BrindleAdSdk
