// One house advert: an app of ours, its store package id, a title and its icon.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Texture;
}

namespace ads {

struct HouseAd {
  std::string packageId;
  std::string title;
  std::shared_ptr<eng::Texture> icon;
};

/// The shipped set shown when no promoted app is known (offline, first start): folder/house.ini lists
/// "package.id = Title" lines under [house]; each icon is folder/<package.id>.png. Broken entries are logged
/// and left out.
std::vector<HouseAd> loadFallbackAds(const std::filesystem::path& folder);

}  // namespace ads
