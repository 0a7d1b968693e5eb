// The icon cache keeps only plain package ids inside its folder, and only bytes that decode as a picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/image/ImageCodec.h"
#include "promo/IconCache.h"

using BrindleAdSdk::IconCache;

namespace {
// Every byte is 200, alpha included. The buffer must hold four bytes per pixel, so an 8 by 8 icon
// needs 256.
std::vector<std::uint8_t> png(int w, int h) {
  std::vector<std::uint8_t> rgba(std::size_t(w * h * 4), 200);
  return eng::encodePng(w, h, rgba);
}

struct IconCacheTest : ::testing::Test {
  // The process id keeps test processes running at the same time out of each other's folders.
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("sd-iconcache-" + std::to_string(::getpid()));
  // The cache folder sits one level below root, so that an id like "../evil" that got through
  // would still land where filesUnder(root) counts it.
  std::filesystem::path folder = root / "data";
  void SetUp() override {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  std::size_t filesUnder(const std::filesystem::path& p) {
    std::size_t n = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(p)) n += e.is_regular_file();
    return n;
  }
};
}  // namespace

TEST_F(IconCacheTest, IdsThatCouldLeaveTheFolderAreRefusedAndNothingIsWritten) {
  const IconCache cache(folder);
  const auto icon = png(8, 8);
  // The explicit length 5 keeps the embedded zero. Without it the string would end there and
  // become the plain id "nul".
  const std::string refused[] = {"", "..", "../evil", "a/b", "a\\b", "/abs", ".hidden", "x..y", "sp ace", std::string("nul\0x", 5), "q?x", ".", "a\nb", "a%2Fb", "tab\tid",
                                 std::string(IconCache::kMaxIdLength + 1, 'a'), "\xC3\xA9t\xC3\xA9"};
  for (const std::string& id : refused) {
    EXPECT_FALSE(cache.fileFor(id)) << id;
    EXPECT_FALSE(cache.store(id, icon)) << id;
    EXPECT_FALSE(cache.has(id)) << id;
    EXPECT_FALSE(cache.read(id)) << id;
  }
  EXPECT_EQ(filesUnder(root), 0u);
}

TEST_F(IconCacheTest, KeepsPicturesAsPackageIdDotPngAndReadsThemBack) {
  const IconCache cache(folder);
  const auto icon = png(16, 16);
  ASSERT_TRUE(cache.store("com.example.game", icon));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "com.example.game.png"));
  EXPECT_EQ(*cache.read("com.example.game"), icon);
  // An id of exactly the maximum length is still accepted. Asking for its path creates no file, so
  // the count below stays at one.
  EXPECT_TRUE(cache.fileFor(std::string(IconCache::kMaxIdLength, 'a')));
  EXPECT_EQ(filesUnder(root), 1u);
}

TEST_F(IconCacheTest, BytesThatAreNotAnAcceptablePictureAreNotCached) {
  const IconCache cache(folder);
  auto truncated = png(16, 16);
  // The first half still begins like a PNG, so looking at the leading bytes alone would not be
  // enough to refuse it.
  truncated.resize(truncated.size() / 2);
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"html page", {'<', 'h', 't', 'm', 'l', '>'}},
      {"empty", {}},
      {"truncated png", truncated},
      {"too large a picture", png(IconCache::kMaxIconSide + 1, 4)},
  };
  for (const auto& [what, bytes] : cases) EXPECT_FALSE(cache.store("com.bad.icon", bytes)) << what;
  EXPECT_EQ(filesUnder(root), 0u);
}

TEST_F(IconCacheTest, ShippedIconsStandInWhenTheCacheHasNone) {
  std::filesystem::create_directories(root / "shipped");
  const auto icon = png(4, 4);
  // 4 x 4 pixels of four bytes make the 64 bytes.
  ASSERT_TRUE(eng::writePng(root / "shipped" / "com.ours.game.png", 4, 4, std::vector<std::uint8_t>(64, 9)));
  const IconCache cache(folder, root / "shipped");
  // has() answers for the cache folder alone, while available() and read() fall back to the
  // shipped folder.
  EXPECT_FALSE(cache.has("com.ours.game"));
  EXPECT_TRUE(cache.available("com.ours.game"));
  EXPECT_TRUE(cache.read("com.ours.game"));
  // The path does lead back to the shipped icon, so the refusal has to come from the id itself and
  // not from a file that is not there.
  EXPECT_FALSE(cache.available("../shipped/com.ours.game"));
}
