/*
 * Builds the shipped adverts from house.ini, pairing each title with the icon file named after its
 * package id. An entry that fails a check is skipped alone, so the rest still load and each advert
 * returned has an icon.
 */
#include "packages/ads/HouseAd.h"

#include "engine/core/IniFile.h"
#include "engine/core/Log.h"
#include "engine/image/Texture.h"

namespace ads {

std::vector<HouseAd> loadFallbackAds(const std::filesystem::path& folder) {
  std::vector<HouseAd> out;
  const eng::IniFile ini = eng::IniFile::load(folder / "house.ini");
  for (const auto& [key, title] : ini.values()) {
    if (!key.starts_with("house.")) continue;
    // Cuts the six characters of "house.", so "house.com.example.game" gives "com.example.game".
    const std::string id = key.substr(6);
    // Ids name files here: plain package ids only.
    const bool plain = !id.empty() && id.front() != '.' &&
                       id.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._") ==
                           std::string::npos;
    if (!plain) {
      eng::logError("ads: shipped house ad \"" + id + "\" is not a package id; left out");
      continue;
    }
    auto icon = eng::Texture::fromFile(folder / (id + ".png"), false);
    if (!icon) {
      eng::logError("ads: shipped house ad " + id + " has no readable icon; left out");
      continue;
    }
    out.push_back({id, title, std::move(icon)});
  }
  return out;
}

}  // namespace ads
