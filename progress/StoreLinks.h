// The store links of the main menu: the app's own page and the maker's page, built from data/game.ini.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class Engine;
}

struct StoreLinkSettings {
  std::string webHost;
  std::string packageId;
  std::string developerId;
};

/// Reads the [store] section of game.ini in the data folder; a missing file or key leaves that value empty.
StoreLinkSettings loadStoreLinkSettings(const std::filesystem::path& dataFolder);

/// The app page: host + "/store/apps/details?id=" + package id. Nothing (and a log line) for a bad setting.
std::optional<std::string> appPageAddress(const StoreLinkSettings& settings);
/// The maker's page: host + "/store/apps/developer?id=" + developer id.
std::optional<std::string> developerPageAddress(const StoreLinkSettings& settings);

/// Hands an address to the platform's opener; logged either way.
void openStoreAddress(eng::Engine& engine, const std::string& address);
