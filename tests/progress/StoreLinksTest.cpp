// Store links: addresses from the shipped settings, and settings that try to reach somewhere else.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/net/AddressOpener.h"
#include "progress/LGENQ.h"
#include "progress/StoreLinks.h"

namespace {
// Checks how store addresses are built from settings, and what happens when the settings cannot be
// used. Settings come from the data folder or are written in the test; the helpers return an empty
// optional when they refuse, and the log tells why. The last test goes through the menu controller
// and compares what the opener recorded. The data folder is looked up under SD_SOURCE_DIR, or
// under the current directory when that is not set.
std::filesystem::path shippedData() {
  const char* src = std::getenv("SD_SOURCE_DIR");
  return std::filesystem::path(src ? src : ".") / "data";
}
}  // namespace

TEST(StoreLinks, ShippedSettingsGiveTheStorePages) {
  const StoreLinkSettings s = loadStoreLinkSettings(shippedData());
  // An empty host makes the helpers refuse, so stopping here shows the real cause.
  ASSERT_FALSE(s.webHost.empty());
  EXPECT_EQ(appPageAddress(s), s.webHost + "/store/apps/details?id=" + s.packageId);
  EXPECT_EQ(developerPageAddress(s), s.webHost + "/store/apps/developer?id=" + s.developerId);
}

TEST(StoreLinks, IdsAreEncodedSoTheyCannotExtendTheAddress) {
  // The fields are host, package id and developer id, in that order. The & and = become %26 and
  // %3D, so they stay part of the id value and start no new parameter; a slash becomes %2F, while
  // dots stay.
  const StoreLinkSettings s{"https://store.example", "com.game&x=1", "Big Games/../x"};
  EXPECT_EQ(appPageAddress(s), "https://store.example/store/apps/details?id=com.game%26x%3D1");
  EXPECT_EQ(developerPageAddress(s), "https://store.example/store/apps/developer?id=Big%20Games%2F..%2Fx");
}

TEST(StoreLinks, BadHostOrMissingIdOpensNothingAndSaysWhy) {
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  // The entries cover an empty value, a scheme that is not a web one, a path with a query, a
  // space, and a scheme with no host after it.
  const char* badHosts[] = {"", "javascript:alert(1)", "file:///etc/passwd", "https://evil.example/path?", "https://a b",
                            "https://"};
  for (const char* host : badHosts) {
    // A new mark for each host, so that a message about an earlier one cannot satisfy the search.
    std::size_t mark = eng::Log::instance().history().size();
    EXPECT_FALSE(appPageAddress({host, "com.game", "dev"})) << host;
    EXPECT_TRUE(eng::Log::instance().findSince(mark, "web_host")) << host;
  }
  std::size_t mark = eng::Log::instance().history().size();
  EXPECT_FALSE(developerPageAddress({"https://store.example", "com.game", ""}));
  EXPECT_TRUE(eng::Log::instance().findSince(mark, "developer_id"));
}

TEST(StoreLinks, MissingSettingsFileLeavesEverythingEmpty) {
  testing::internal::CaptureStderr();
  const StoreLinkSettings s = loadStoreLinkSettings("/no/such/folder");
  // Called before the capture ends, so that whatever it prints is captured as well.
  const bool opened = appPageAddress(s).has_value();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(s.webHost.empty());
  EXPECT_FALSE(opened);
  EXPECT_NE(said.find("game.ini"), std::string::npos) << said;
}

TEST(StoreLinks, MenuButtonsHandTheAddressesToTheOpener) {
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  eng::EngineSettings settings;
  settings.dataPath = shippedData();
  eng::Engine engine(settings);
  eng::OpenerSettings opener;
  // With launch off no browser starts, but the opener still records the addresses.
  opener.launch = false;
  engine.module<eng::AddressOpener>().configure(opener);
  // The scene is neither finished nor stepped, so both calls have to work before any frame has
  // run.
  LGENQ* menu = engine.loadEmptyScene("MainMenu_Rk").createObject("LGENQ")->add<LGENQ>();
  menu->rateUs();
  menu->moreApps();
  const StoreLinkSettings s = loadStoreLinkSettings(shippedData());
  EXPECT_EQ(engine.module<eng::AddressOpener>().opened(),
            (std::vector<std::string>{*appPageAddress(s), *developerPageAddress(s)}));
}
