/*
 * Fetches the promoted apps' icons one at a time into the icon cache, then offers the readable
 * ones to the house adverts. loadAddsicon starts a routine for the address at iterateicon; the
 * routine finds, downloads or skips that icon, moves the index on and calls loadAddsicon again.
 * Once the index passes the end of KorvexAds::arlist, refreshHouseAds builds the adverts from the
 * cached and shipped files.
 */
#include "promo/LoadAdIcon.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/image/Texture.h"
#include "engine/net/WaitRequest.h"
#include "engine/net/WebModule.h"
#include "packages/ads/HouseAdService.h"
#include "promo/IconCache.h"
#include "promo/KorvexAds.h"

namespace BrindleAdSdk {

void LoadAdIcon::start() {
  if (running) loadAddsicon();
}

void LoadAdIcon::loadAddsicon() {
  const auto& list = KorvexAds::arlist;
  // The size is read afresh on each call, so the index is checked against the list as it is now;
  // an empty list ends the pass at once.
  if (iterateicon < 0 || std::size_t(iterateicon) >= list.size()) {
    if (running) eng::logInfo("promo: icon pre-fetch done, " + std::to_string(list.size()) + " apps");
    running = false;
    refreshHouseAds(engine());
    return;
  }
  running = true;
  const std::string url = list[std::size_t(iterateicon)];
  startRoutine(Temp_atbackend_GetAddPackage(url, KorvexAds::GetProductName(url)));
}

eng::Routine LoadAdIcon::Temp_atbackend_GetAddPackage(std::string url, std::string package) {
  const IconCache cache(engine().app().persistentDataPath(), engine().app().dataPath() / "ads");
  std::string why;
  if (!cache.fileFor(package, &why)) {
    eng::logError("promo: icon address " + url.substr(0, 200) + " skipped: " + why);
    // Waiting a frame keeps a run of skipped icons from being worked through in a single frame.
    co_await eng::NextFrame();
  } else if (cache.available(package)) {
    eng::logError("LoadAdIcon   iterateicon    " + std::to_string(iterateicon) + "tempaddpackage   " + package);
    co_await eng::NextFrame();
  } else {
    auto request = engine().module<eng::WebModule>().getWebOnly(url, IconCache::downloadLimits());
    co_await eng::WaitRequest(request);
    if (request->failed()) {
      eng::logError("Internet not connected-- couldnot find icon");
      // One icon that fails (missing, too large, slow) is skipped; the apps after it are still fetched.
      eng::logError("promo: " + url.substr(0, 200) + ": " + request->error());
    } else {
      // A download that is not a picture is skipped, not cached.
      cache.store(package, request->bytes());
    }
  }
  // Reached after success, skip and failure alike, so one bad icon cannot hold up the pass.
  ++iterateicon;
  loadAddsicon();
}

namespace {
// "com.brindle.monster_jump" -> "Monster Jump"
std::string titleOf(const std::string& id) {
  // An id without a dot is used whole.
  std::string last = id.substr(id.rfind('.') == std::string::npos ? 0 : id.rfind('.') + 1);
  bool start = true;
  for (char& c : last) {
    if (c == '_' || c == '-') {
      c = ' ';
      start = true;
    } else if (start) {
      c = char(std::toupper(static_cast<unsigned char>(c)));
      start = false;
    }
  }
  return last;
}
}  // namespace

void refreshHouseAds(eng::Engine& engine) {
  auto* service = dynamic_cast<ads::HouseAdService*>(engine.module<ads::AdServiceModule>().service());
  if (!service) return;
  const IconCache cache(engine.app().persistentDataPath(), engine.app().dataPath() / "ads");
  std::vector<ads::HouseAd> apps;
  for (const std::string& url : KorvexAds::arlist) {
    const std::string id = KorvexAds::GetProductName(url);
    auto bytes = cache.read(id);
    if (!bytes) continue;
    auto icon = eng::Texture::create(2, 2);
    if (!icon->loadImage(*bytes, eng::kIconImageLimits)) continue;
    std::string title = titleOf(id);
    for (const ads::HouseAd& shipped : service->fallback())
      if (shipped.packageId == id) title = shipped.title;
    apps.push_back({id, title, std::move(icon)});
  }
  // With no readable icon the service keeps the adverts it already has.
  if (!apps.empty()) service->setPromotedApps(std::move(apps));
}

}  // namespace BrindleAdSdk
