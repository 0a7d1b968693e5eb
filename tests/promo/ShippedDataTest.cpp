// The shipped ad-layer files in data/ are what the game can read: they decipher with the pass phrase in
// game.ini, the local document parses, the pictures and house advert icons decode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/image/ImageCodec.h"
#include "engine/net/FileAddress.h"
#include "packages/ads/HouseAd.h"
#include "promo/AGameUtils.h"
#include "promo/KorvexAds.h"
#include "promo/Korvexlocal.h"
#include "promo/PromoFiles.h"
#include "promo/StringCipher.h"

using namespace BrindleAdSdk;

namespace {
// Without SD_SOURCE_DIR the data folder is looked for under the working directory, so the test
// then has to be run from the source root.
std::filesystem::path dataDir() {
  const char* root = std::getenv("SD_SOURCE_DIR");
  return std::filesystem::path(root ? root : ".") / "data";
}
}  // namespace

TEST(ShippedData, DocumentsDecipherWithTheConfiguredPassPhrase) {
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  const PromoSettings settings = PromoSettings::load(dataDir());
  // These two are asserted, not just expected, because the file names and the deciphering below
  // are built from them.
  ASSERT_EQ(settings.cipherPassphrase.size(), 16u);
  ASSERT_FALSE(settings.gameId.empty());
  // A file's name is the game id followed directly by the constant: the id SD and LoadText.txt
  // give SDLoadText.txt.
  for (const char* name : {PromoFiles::UserDetails, PromoFiles::LoadText, PromoFiles::UserContent}) {
    auto text = PromoFiles::readText(dataDir() / (settings.gameId + name));
    ASSERT_TRUE(text) << name;
    std::string why;
    auto plain = StringCipher::TryDecrypt(*text, settings.cipherPassphrase, &why);
    ASSERT_TRUE(plain) << name << ": " << why;
    EXPECT_GT(plain->size(), 40u) << name;
  }
  // The parser writes its results to static members. Clearing them first makes the four entries
  // counted below come from the shipped document alone, and clearing them again at the end leaves
  // nothing behind for later tests in this process.
  KorvexAds::reset();
  Korvexlocal::reset();
  KorvexAds::temp_parsingxml(StringCipher::Decrypt(*PromoFiles::readText(dataDir() / (settings.gameId + PromoFiles::UserDetails)),
                                                   settings.cipherPassphrase));
  EXPECT_EQ(KorvexAds::arlist.size(), 4u);
  EXPECT_EQ(Korvexlocal::xmltype, XML::AGlobal);
  KorvexAds::reset();
  Korvexlocal::reset();
}

TEST(ShippedData, PicturesAndHouseAdvertsDecode) {
  const PromoSettings settings = PromoSettings::load(dataDir());
  for (const char* name : {PromoFiles::UserSplash, PromoFiles::ConsentS1, PromoFiles::ConsentS2, PromoFiles::Disclaimer}) {
    auto bytes = eng::readFileBytes(dataDir() / (settings.gameId + name));
    ASSERT_TRUE(bytes) << name;
    std::string why;
    EXPECT_TRUE(eng::decodeImage(*bytes, &why)) << name << ": " << why;
  }
  const auto house = ads::loadFallbackAds(dataDir() / "ads");
  EXPECT_EQ(house.size(), 4u);
  for (const auto& ad : house) EXPECT_FALSE(ad.title.empty()) << ad.packageId;
}

TEST(ShippedData, TheFileAddressOfAPromoFileNamesThatFileWhateverTheFolderOrIdHolds) {
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  // The folder names hold characters with a meaning of their own in an address: left unescaped,
  // %41 would decode to the letter A, # would begin a fragment and ? a query. Each case goes from
  // path to address and back, and must arrive at the same file.
  struct Case {
    const char* folder;
    const char* gameId;
    const char* expectedFile;  // under the folder
  };
  const Case cases[] = {
      {"/tmp/sd data %41", "SD", "SDLoadText.txt"},
      {"/tmp/sd#data?x", "SD", "SDLoadText.txt"},
      // A decoded id would climb out of the folder; escaped, it stays one odd file name inside it.
      {"/tmp/sd-data", "%2e%2e%2fSD", "%2e%2e%2fSDLoadText.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // A new engine for each case, so that neither the data path nor the GameId of the case before
    // carries over.
    eng::Engine engine;
    engine.app().setDataPath(c.folder);
    engine.store().setString("GameId", c.gameId);
    const std::string address = PromoFiles::address(engine, PromoFiles::LoadText);
    std::string error;
    const auto path = eng::FileAddress::toPath(address, error);
    ASSERT_TRUE(path) << address << ": " << error;
    EXPECT_EQ(*path, std::filesystem::path(c.folder) / c.expectedFile) << address;
  }
}
