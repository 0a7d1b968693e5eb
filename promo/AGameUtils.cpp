/*
 * Loads the promotion settings from game.ini into static fields shared across the program, and
 * builds the rating, more-apps and feedback links from such fields. installPromo is the start-up
 * step: it fills the fields first, then installs the house ads and widens the address opener's
 * list of schemes. The link methods read the fields at the moment of the call, so configure has to
 * run before the rating or feedback link is used.
 */
#include "promo/AGameUtils.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/IniFile.h"
#include "engine/core/Log.h"
#include "engine/net/AddressOpener.h"
#include "engine/net/UrlEncoding.h"
#include "packages/ads/HouseAdService.h"
#include "progress/StoreLinks.h"

namespace BrindleAdSdk {

PromoSettings PromoSettings::load(const std::filesystem::path& dataFolder) {
  const eng::IniFile ini = eng::IniFile::load(dataFolder / "game.ini");
  PromoSettings s;
  s.cipherPassphrase = ini.get("promo.cipher_passphrase", "");
  s.packageName = ini.get("store.package_id", "");
  s.productName = ini.get("promo.product_name", "");
  s.gameId = ini.get("promo.game_id", "");
  s.emailId = ini.get("promo.feedback_email", "");
  s.emailVersion = ini.get("promo.email_version", "1.0");
  s.probeAddress = ini.get("promo.probe_address", "");
  // A missing key counts as consent, but a key that is present must read "true"; "1" or "yes"
  // gives false.
  s.userConsent = ini.get("promo.user_consent", "true") == "true";
  // An empty pass phrase is only logged; the remaining settings are still returned and used.
  if (s.cipherPassphrase.empty()) eng::logError("promo: promo.cipher_passphrase is not set; no document will decipher");
  return s;
}

void AGameUtils::configure(const PromoSettings& s) {
  Cipher_Passwords = s.cipherPassphrase;
  PACKAGE_NAME = s.packageName;
  PRODUCT_NAME = s.productName;
  EMAIL_ID = s.emailId;
  EMAIL_VERSION = s.emailVersion;
  PROBE_ADDRESS = s.probeAddress;
  GAME_ID = s.gameId;
  USER_CONSENT = s.userConsent;
}

void installPromo(eng::Engine& engine) {
  AGameUtils::configure(PromoSettings::load(engine.app().dataPath()));
  ads::installHouseAds(engine, engine.app().dataPath() / "ads");
  // The feedback link is a mailto address, opened like the store links.
  eng::OpenerSettings opener = engine.module<eng::AddressOpener>().settings();
  // The scheme is added to a copy of the current settings, so the others stay allowed, and the
  // search keeps a repeated call from adding it twice.
  if (std::find(opener.allowedSchemes.begin(), opener.allowedSchemes.end(), "mailto") == opener.allowedSchemes.end())
    opener.allowedSchemes.push_back("mailto");
  engine.module<eng::AddressOpener>().configure(std::move(opener));
}

void AGameUtils::rateUsLink(eng::Engine& engine) {
  engine.module<eng::AddressOpener>().open("market://details?id=" + eng::percentEncode(PACKAGE_NAME));
}

void AGameUtils::moreAppsLink(eng::Engine& engine) {
  engine.module<eng::AddressOpener>().open("market://search?q=pub:" + eng::percentEncode(MORE_APPS_DN));
}

void AGameUtils::SendFeedbackMail(eng::Engine& engine) {
  // The address goes into the link unencoded, so characters that could begin a query, add a field
  // or break the line are refused. This is a narrow check for such characters and an "@", not a
  // full address check.
  if (EMAIL_ID.empty() || EMAIL_ID.find_first_of("?&/ \r\n") != std::string::npos || EMAIL_ID.find('@') == std::string::npos) {
    eng::logError("promo: promo.feedback_email \"" + EMAIL_ID + "\" is not an e-mail address; no mail composed");
    return;
  }
  // The subject is encoded as a whole, because the spaces between its parts and any "&" in the
  // product name would otherwise break the query.
  const std::string subject = PRODUCT_NAME + " " + PACKAGE_NAME + " " + EMAIL_VERSION;
  engine.module<eng::AddressOpener>().open("mailto:" + EMAIL_ID + "?subject=" + eng::percentEncode(subject));
}

}  // namespace BrindleAdSdk
