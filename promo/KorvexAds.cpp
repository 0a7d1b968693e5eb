// Documents come from the network: every value is checked before it is kept, and a document that fails to
// parse changes nothing (the start-up still moves on to its next step).
#include "promo/KorvexAds.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "promo/AGameUtils.h"
#include "promo/AdIDs.h"
#include "promo/Korvexlocal.h"
#include "promo/NetworkHandler.h"
#include "promo/ProductName.h"
#include "promo/StringCipher.h"
#include "promo/UtilsSdk.h"

namespace BrindleAdSdk {
namespace {
// Any type but Local and Global, which means AGlobal, is called "account" in the log.
const char* typeName(XML t) { return t == XML::Local ? "local" : t == XML::Global ? "global" : "account"; }
}  // namespace

bool KorvexAds::isWebAddress(const std::string& address) {
  std::string lower = address.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  const std::size_t rest = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
  if (rest == 0 || address.size() <= rest) return false;
  // Spaces, control characters and DEL are refused anywhere in the address; bytes above 0x7f pass.
  for (unsigned char c : address)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

void KorvexAds::setConfig(bool debugMode, const std::string& mpackageName, const std::string& AppName,
                          const std::string& AppBundleVersion, const std::shared_ptr<NetworkHandler>& networkHandObj,
                          int screen_Orientation) {
  Current_ScreenOrientation = screen_Orientation;
  eng::logInfo("QMV SDK::" + Brindle_SDK_Version);
  if (!networkHandObj || !networkHandObj->delegate()) return;
  HaltEverything = !UtilsSdk::isInternetConnected(networkHandObj->delegate()->engine());
  UtilsSdk::isDebugOn = debugMode;
  // Offline, HaltEverything makes init and setDataObj return early, and the counter goes to 1 as
  // for a failed fetch. The package name and the AdIDs values are left as they were.
  if (HaltEverything) {
    isadIDS_loadcounter = 1;
    eng::logInfo("QMV SDK::Internet not Available. Dont Expect any ads.");
    return;
  }
  networkHandObj->seturl();
  packageName = mpackageName;
  networkHandObj->setPackage(mpackageName);
  AdIDs::AppName = AppName;
  AdIDs::AppBundleID = AppBundleVersion;
}

void KorvexAds::init(const std::optional<std::string>& data) {
  if (HaltEverything) return;
  if (!data) {
    isadIDS_loadcounter = 1;
  } else {
    // Must be set before setDataObj: parsing moves from the account to the global document only
    // when the counter is not 0, and then puts it back to 0. The value logged at the end can
    // therefore be 0 after a received document.
    isadIDS_loadcounter = 2;
    std::string why;
    auto plain = StringCipher::TryDecrypt(*data, AGameUtils::Cipher_Passwords, &why);
    if (!plain) eng::logError(std::string("promo: the ") + typeName(Korvexlocal::xmltype) + " document does not decipher: " + why);
    // A document that does not decipher goes on as an empty string, which ParseJson handles like
    // any other unparsable text, so the account step still gives way to the global one.
    setDataObj(plain.value_or(std::string()));
  }
  eng::logError(std::to_string(isadIDS_loadcounter));
}

void KorvexAds::setDataObj(const std::string& obj) {
  // The account document leaves the flag set; unless it is cleared here, the isDataRead test below
  // would drop the global document.
  if (Korvexlocal::xmltype == XML::Global) isDataRead = false;
  if (HaltEverything) return;
  eng::logError("Setting Data for Parsing.");
  if (isDataRead) {
    eng::logError("Data Already Set..:");
    return;
  }
  dataObj = obj;
  isDataRead = true;
  eng::logError("isadIDS_loadcounter  " + std::to_string(isadIDS_loadcounter));
  ParseJson();
  eng::logError("Successfully Read::::");
}

// Goes round setDataObj, so the local document is parsed even when HaltEverything is set, and
// isDataRead stays free for the account document.
void KorvexAds::temp_parsingxml(const std::string& obj) {
  dataObj = obj;
  ParseJson();
}

void KorvexAds::ParseJson() {
  auto doc = std::make_shared<pugi::xml_document>();
  const std::string& text = dataObj.value_or(std::string());
  const pugi::xml_parse_result r = text.empty() ? pugi::xml_parse_result{} : doc->load_string(text.c_str());
  if (text.empty() || !r || !doc->document_element()) {
    eng::logError(std::string("promo: the ") + typeName(Korvexlocal::xmltype) + " document is not XML (" +
                  (text.empty() ? std::string("empty") : std::string(r.description()) + " at " + std::to_string(r.offset)) +
                  "); nothing taken from it");
    // The sequence still moves on, as it would after a document with nothing in it.
    if (Korvexlocal::xmltype == XML::AGlobal && isadIDS_loadcounter != 0) {
      Korvexlocal::xmltype = XML::Global;
      isadIDS_loadcounter = 0;
      korvexAdsSdk_initialized = false;
    }
    return;
  }
  // The new tree replaces the old one only now, after it has parsed; a failed parse has returned
  // above with xmlObj untouched.
  xmlObj = std::move(doc);
  getIDs();
}

std::string KorvexAds::GetProductName(const std::string& s) {
  eng::logError("getstringname     " + s);
  return productNameOf(s);
}

bool KorvexAds::isapppresent(const std::string&) {
  // No package manager to ask on the desktop; the phone build answers here.
  return false;
}

std::string KorvexAds::getaddsurlpackage(eng::Engine& engine) {
  // Without this test an empty list would ask for a random index between 0 and 0 and then read
  // past the end.
  if (arlist.empty()) return {};
  return arlist[std::size_t(engine.random().range(0, int(arlist.size())))];
}

// The id is made on the first call and stored; later calls return the stored text, so it stays the
// same for as long as the store keeps it.
std::string KorvexAds::getUniqueID(eng::Engine& engine) {
  auto& store = engine.store();
  if (store.getString("getUniqueIDs").empty()) {
    using namespace std::chrono;
    // Ticks of 100 ns since 1 January of year 1, in milliseconds, local time.
    const std::time_t now = std::time(nullptr);
    std::tm local{}, utc{};
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
    const long long offset = (long long)(local.tm_gmtoff);
    // The zone offset is in seconds, hence the factor: two hours east of UTC is 7200, which adds
    // 7200000 ms.
    const long long unixMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + offset * 1000;
    // 719162 days lie between 1 January of year 1 and 1 January 1970; times 86400000 ms a day,
    // that is this number.
    const long long epochToUnixMs = 62135596800000LL;
    char when[64];
    std::strftime(when, sizeof when, "%H:%M %d %B,%Y", &utc);
    store.setString("getUniqueIDs", std::to_string(unixMs + epochToUnixMs) + when);
  }
  return store.getString("getUniqueIDs");
}

void KorvexAds::getIDs() {
  if (!xmlObj) {
    eng::logError("Ads Not Initialized");
    return;
  }
  // Taken once before the loop, because the loop changes xmltype; every IDs element is then
  // handled as part of the same kind of document.
  const XML type = Korvexlocal::xmltype;
  eng::logError(type == XML::AGlobal ? "]]]]]]]]]]]]]]]]]]]]]]]]]   AACCOOUUNNTT ]]]]]]]]]]]]]]]]]]]]]]]]]]"
                : type == XML::Local ? "]]]]]]]]]]]]]]]]]]]]]]]]]]LLLOOOCCCAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]"
                                     : "]]]]]]]]]]]]]]]]]]]]]]]]]]GGGLLLOOOBBBAAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]");
  // Each IDs element replaces the count and the list, so the last one wins. A document without any
  // leaves the earlier list in place.
  for (pugi::xml_node ids : xmlObj->document_element().children("IDs")) {
    eng::logInfo("NativeGameLinkPopupList    - - - - -XML AGlobal - - - - - - ");
    int n = 0;
    if (pugi::xml_attribute count = ids.attribute("NativePopupCount")) {
      const std::string v = count.value();
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // The whole text has to be a number: "12" gives 12, while "12a", "-1", an empty value or one
      // too big for an int gives 0. A valid "500" is cut to 64 below.
      if (ec != std::errc() || end != v.data() + v.size() || n < 0) {
        eng::logError("promo: NativePopupCount \"" + v + "\" is not a count; taken as 0");
        n = 0;
      } else if (n > kMaxPromotedApps) {
        eng::logError("promo: NativePopupCount " + v + " is more than " + std::to_string(kMaxPromotedApps) + "; only those read");
        n = kMaxPromotedApps;
      }
    }
    AdIDs::NativePopupCount = n;
    eng::logInfo("AdIDs.NativePopupCount = " + std::to_string(n));
    arrpackages.assign(std::size_t(n), std::string());
    // The list is filled on every platform: the desktop has no package manager and shows them all.
    arlist.clear();
    // Attributes are numbered from 1, so a count of 3 reads Package1 to Package3. Gaps and bad
    // addresses are skipped, which means arlist can be shorter than NativePopupCount.
    for (int i = 1; i <= n; ++i) {
      pugi::xml_attribute a = ids.attribute(("Package" + std::to_string(i)).c_str());
      if (!a) continue;
      GUR = a.value();
      if (!isWebAddress(GUR)) {
        eng::logError("promo: Package" + std::to_string(i) + " \"" + GUR.substr(0, 200) + "\" is not an http(s) address; skipped");
        continue;
      }
      if (!isapppresent(GetProductName(GUR))) arlist.push_back(GUR);
    }
    if (type == XML::Local || type == XML::Global) {
      pugi::xml_attribute dn = ids.attribute("DN"), ur = ids.attribute("UR"), aur = ids.attribute("AUR");
      // Tested before any of the three is stored, so a document lacking one changes none of them;
      // its app list has already been taken by this point.
      if (!dn || !ur || !aur) {
        eng::logError(std::string("promo: the ") + typeName(type) + " document has no " + (!dn ? "DN" : !ur ? "UR" : "AUR") +
                      "; its addresses are not taken");
        return;
      }
      AGameUtils::MORE_APPS_DN = dn.value();
      for (auto [value, target, name] : {std::tuple{ur.value(), &UR, "UR"}, std::tuple{aur.value(), &AUR, "AUR"}}) {
        const std::string v = value;
        // An empty value is accepted and clears the address, whereas a malformed one leaves the
        // earlier address standing.
        if (v.empty() || isWebAddress(v)) *target = v;
        else eng::logError(std::string("promo: ") + name + " \"" + v.substr(0, 200) + "\" is not an http(s) address; kept the last one");
      }
    }
    if (type == XML::Global) eng::logError("Globalxml type complete");
    // The order is local, account, global. The local document moves on at once, as no fetch stands
    // behind it; the account one waits for a non-zero fetch outcome, then the counter returns to 0
    // for the global fetch.
    if (type == XML::Local) {
      eng::logError("XML Type Changed Local to AGlobal");
      Korvexlocal::xmltype = XML::AGlobal;
    } else if (type == XML::AGlobal && isadIDS_loadcounter != 0) {
      Korvexlocal::xmltype = XML::Global;
      isadIDS_loadcounter = 0;
      korvexAdsSdk_initialized = false;
      eng::logError("Acount type complete");
    }
  }
}

// The document type belongs to Korvexlocal and is not touched here.
void KorvexAds::reset() {
  dataObj.reset();
  isDataRead = false;
  packageName.clear();
  UR.clear();
  AUR.clear();
  GUR.clear();
  arrpackages.clear();
  arlist.clear();
  Current_ScreenOrientation = 1;
  isadIDS_loadcounter = 0;
  korvexAdsSdk_initialized = false;
  HaltEverything = false;
  xmlObj.reset();
  AdIDs::NativePopupCount = 0;
}

}  // namespace BrindleAdSdk
