// Store-link addresses. The settings come from a file, so the host is checked and the ids are encoded
// before they reach the opener.
#include "progress/StoreLinks.h"

#include "engine/core/Engine.h"
#include "engine/core/IniFile.h"
#include "engine/core/Log.h"
#include "engine/net/AddressOpener.h"
#include "engine/net/UrlEncoding.h"

namespace {
// The colon is let through for a port number. A slash, '?', '#', '@' or space fails, and that
// keeps a path, query or user name out of the host setting.
bool isHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':';
}

// Only a plain web origin: scheme, host and an optional port, nothing that could carry a path or query.
bool validWebHost(std::string_view host) {
  std::string_view rest;
  // The prefix test is case-sensitive, and 8 and 7 are the lengths of the two prefixes. A trailing
  // slash fails below, since the paths appended later bring their own.
  if (host.starts_with("https://")) rest = host.substr(8);
  else if (host.starts_with("http://")) rest = host.substr(7);
  else return false;
  if (rest.empty() || rest.front() == '.' || rest.front() == ':') return false;
  for (char c : rest)
    if (!isHostChar(c)) return false;
  return true;
}

std::optional<std::string> address(const StoreLinkSettings& s, std::string_view path, const std::string& id,
                                   std::string_view idSetting) {
  if (!validWebHost(s.webHost)) {
    eng::logError("store link: store.web_host \"" + s.webHost + "\" is not an http(s) host; link not opened");
    return std::nullopt;
  }
  if (id.empty()) {
    eng::logError("store link: store." + std::string(idSetting) + " is empty; link not opened");
    return std::nullopt;
  }
  return s.webHost + std::string(path) + eng::percentEncode(id);
}
}  // namespace

StoreLinkSettings loadStoreLinkSettings(const std::filesystem::path& dataFolder) {
  const eng::IniFile ini = eng::IniFile::load(dataFolder / "game.ini");
  // Aggregate initialisation goes by position, so this order must follow the fields of
  // StoreLinkSettings; three strings in the wrong order would still compile.
  return {ini.get("store.web_host", ""), ini.get("store.package_id", ""), ini.get("store.developer_id", "")};
}

std::optional<std::string> appPageAddress(const StoreLinkSettings& settings) {
  return address(settings, "/store/apps/details?id=", settings.packageId, "package_id");
}

std::optional<std::string> developerPageAddress(const StoreLinkSettings& settings) {
  return address(settings, "/store/apps/developer?id=", settings.developerId, "developer_id");
}

void openStoreAddress(eng::Engine& engine, const std::string& address) {
  eng::logInfo("store link: open " + address);
  engine.module<eng::AddressOpener>().open(address);
}
