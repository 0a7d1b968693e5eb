// Image decoding into textures, damaged images, PNG writing and sprites.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"

using namespace eng;

namespace {
/// A 3x2 image, bottom row first: red, green, blue / white, black, half-transparent grey.
std::vector<std::uint8_t> samplePixels() {
  // Four bytes per pixel and bottom row first, so 3 x 2 pixels take 24 bytes and pixel (x, y)
  // starts at byte (y * 3 + x) * 4. The grey pixel (2, 1) starts at byte 20, and its alpha of 128
  // is byte 23. The tests below rely on these positions.
  return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 128};
}

// Encodes a single-colour image to JPEG in memory. JPEG is lossy, so a caller that checks colours
// has to allow a tolerance.
std::vector<std::uint8_t> jpegBytes(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> rgb;
  for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {r, g, b});
  std::vector<std::uint8_t> out;
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) {
        // ctx is the address of out, passed below. stb hands over the encoded data in pieces, so
        // each call has to append instead of replacing what is there.
        auto* o = static_cast<std::vector<std::uint8_t>*>(ctx);
        o->insert(o->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
      },
      &out, w, h, 3, rgb.data(), 95);
  return out;
}

// Callers take mark from the size of the log history just before the action under test, so an
// older line with the same text cannot satisfy the check.
bool loggedSince(std::size_t mark, std::string_view text) { return Log::instance().findSince(mark, text); }

struct ImageTest : ::testing::Test {
  // Several tests provoke failures on purpose. They look for the messages in the log history, so
  // the console does not have to show them.
  void SetUp() override { Log::instance().setConsoleLevel(LogLevel::Error); }
};
}  // namespace

TEST_F(ImageTest, PngRoundTripKeepsPixelsAndRowOrder) {
  const auto pixels = samplePixels();
  const auto png = encodePng(3, 2, pixels);
  ASSERT_FALSE(png.empty());
  auto image = decodeImage(png);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  EXPECT_TRUE(image->hasAlpha);
  // Comparing the whole buffer catches a row flip done on one side only: white, black and grey
  // would then come first.
  EXPECT_EQ(image->rgba, pixels);

  Texture t(512, 512, TextureFormat::DXT1);
  ASSERT_TRUE(t.loadImage(png));
  // Bottom-left is the first pixel; the top row holds white, black and grey.
  EXPECT_EQ(t.getPixel(0, 0), Vec4(1, 0, 0, 1));
  // Pixel (0, 1) starts at byte (1 * 3 + 0) * 4 = 12, the first one of the top row.
  EXPECT_EQ(t.getPixel(0, 1), Vec4(1, 1, 1, 1));
  EXPECT_NEAR(t.getPixel(2, 1).a, 128 / 255.0f, 1e-6);
}

TEST_F(ImageTest, LoadingTakesSizeAndFormatFromTheImage) {
  // The starting size and format match neither image loaded below, so the checks cannot pass on
  // leftover values.
  Texture t(512, 512, TextureFormat::DXT1);
  ASSERT_TRUE(t.loadImage(encodePng(3, 2, samplePixels())));
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.height(), 2);
  EXPECT_EQ(t.format(), TextureFormat::RGBA32);

  const auto jpeg = jpegBytes(40, 24, 200, 40, 30);
  ASSERT_FALSE(jpeg.empty());
  const auto before = t.revision();
  // Loading into the same texture again has to replace the size and format that the PNG set.
  ASSERT_TRUE(t.loadImage(jpeg));
  EXPECT_GT(t.revision(), before);
  EXPECT_EQ(t.width(), 40);
  EXPECT_EQ(t.height(), 24);
  EXPECT_EQ(t.format(), TextureFormat::RGB24);
  // The middle of the 40 x 24 image. The 0.05 tolerance is about 13 of 255 levels, room for JPEG
  // loss. Alpha is compared exactly because JPEG stores none and the texture fills in 1.
  const Vec4 c = t.getPixel(20, 12);
  EXPECT_NEAR(c.r, 200 / 255.0f, 0.05f);
  EXPECT_NEAR(c.g, 40 / 255.0f, 0.05f);
  EXPECT_EQ(c.a, 1.0f);
}

TEST_F(ImageTest, DamagedImagesAreLoggedAndLeaveTheTextureAsItWas) {
  const auto png = encodePng(3, 2, samplePixels());
  // The PNG signature (8 bytes) and header chunk (25 bytes) end at byte 33, so 40 bytes keep a
  // readable header and cut into the chunk that follows.
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + 40);
  std::vector<std::uint8_t> corrupt = png;
  // Scrambles the bytes after the header but spares the last 12, which are the end chunk. The file
  // still starts and ends like a PNG, so the failure has to come from its contents.
  for (std::size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5a;
  // A valid signature and header chunk claiming an image of 100000 x 100000 pixels.
  std::vector<std::uint8_t> forged = png;
  // Width is a big-endian number at bytes 16 to 19: 0x000186a0 is 65536 + 34464 = 100000. Height
  // follows in the same form at bytes 20 to 23.
  forged[16] = 0x00, forged[17] = 0x01, forged[18] = 0x86, forged[19] = 0xa0;
  forged[20] = 0x00, forged[21] = 0x01, forged[22] = 0x86, forged[23] = 0xa0;
  const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  // Starts with the JPEG marker bytes ff d8 ff, so it looks like a JPEG by signature but holds
  // nothing to decode.
  const std::vector<std::uint8_t> noise = {0xff, 0xd8, 0xff, 0x00, 0x13, 0x37, 0x42};
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"empty", {}}, {"truncated png", truncated}, {"corrupt png", corrupt}, {"forged size", forged},
      {"gif", gif},  {"jpeg noise", noise}};
  for (const auto& [what, bytes] : cases) {
    Texture t(512, 512, TextureFormat::DXT1);
    // A green pixel to recognise the old contents by. It is written before the revision is read,
    // so that this write cannot count as a change made by the failed load.
    t.setPixel(5, 5, {0, 1, 0, 1});
    const auto revision = t.revision();
    const std::size_t mark = Log::instance().history().size();
    EXPECT_FALSE(t.loadImage(bytes)) << what;
    EXPECT_TRUE(loggedSince(mark, "Texture::loadImage(): cannot decode")) << what;
    EXPECT_EQ(t.width(), 512) << what;
    EXPECT_EQ(t.height(), 512) << what;
    EXPECT_EQ(t.format(), TextureFormat::DXT1) << what;
    EXPECT_EQ(t.revision(), revision) << what;
    EXPECT_EQ(t.getPixel(5, 5), Vec4(0, 1, 0, 1)) << what;
  }
}

TEST_F(ImageTest, WritePngMakesAReadableFileAndFailsCleanly) {
  const auto dir = std::filesystem::temp_directory_path() / ("sd_image_test_" + std::to_string(::getpid()));
  // Clears leftovers of an earlier run with the same process id. Nothing here creates the folder
  // again, so writePng() has to make it.
  std::filesystem::remove_all(dir);
  const auto file = dir / "shot.png";
  ASSERT_TRUE(writePng(file, 3, 2, samplePixels()));
  auto t = Texture::fromFile(file);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->getPixel(1, 0), Vec4(0, 1, 0, 1));
  // No partial file may stay beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.part"));

  // A folder where the file should go is a plain file: the write fails, is logged, and leaves nothing.
  std::ofstream(dir / "blocker") << "x";
  const std::size_t mark = Log::instance().history().size();
  EXPECT_FALSE(writePng(dir / "blocker" / "shot.png", 3, 2, samplePixels()));
  EXPECT_TRUE(loggedSince(mark, "writePng()"));
  EXPECT_FALSE(Texture::fromFile(dir / "missing.png"));
  std::filesystem::remove_all(dir);
}

TEST_F(ImageTest, SpritesCoverATextureRectangleWithPivotAndUnits) {
  auto t = Texture::create(256, 128);
  auto whole = Sprite::create(t, {0.5f, 0.5f}, 128);
  ASSERT_TRUE(whole);
  // Without a rectangle the sprite covers the whole texture. At 128 pixels per unit, 256 x 128
  // pixels become 2 x 1 units.
  EXPECT_EQ(whole->rect(), (Rect{0, 0, 256, 128}));
  EXPECT_EQ(whole->size(), Vec2(2, 1));
  EXPECT_EQ(whole->pivot(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(whole->uvRect(), (Rect{0, 0, 1, 1}));

  auto part = Sprite::create(t, {64, 32, 64, 64}, {0, 0}, 32, {8, 8, 8, 8});
  ASSERT_TRUE(part);
  EXPECT_TRUE(part->hasBorder());
  EXPECT_EQ(part->size(), Vec2(2, 2));
  // The rectangle divided by the texture size: 64/256, 32/128, 64/256 and 64/128. The size above
  // is 64 pixels at 32 per unit, which is 2 units each way.
  EXPECT_EQ(part->uvRect(), (Rect{0.25f, 0.25f, 0.25f, 0.5f}));

  // A rectangle reaching past the texture is cut to it; one wholly outside is refused.
  auto cut = Sprite::create(t, {200, 100, 100, 100});
  ASSERT_TRUE(cut);
  // Cut at the texture's edges: 256 - 200 = 56 wide and 128 - 100 = 28 high.
  EXPECT_EQ(cut->rect(), (Rect{200, 100, 56, 28}));
  EXPECT_FALSE(Sprite::create(t, {300, 0, 10, 10}));
  EXPECT_FALSE(Sprite::create(nullptr));
  // Sizes are pixels divided by pixels per unit, so zero has no meaning and is refused.
  EXPECT_FALSE(Sprite::create(t, {0, 0, 10, 10}, {0.5f, 0.5f}, 0));
}

namespace {
// Reads a test file below SD_SOURCE_DIR, or below the working directory when that is unset. A
// missing file records a failure and gives an empty vector, so callers assert that it is not empty
// before going on.
std::vector<std::uint8_t> fixture(const char* name) {
  const char* root = std::getenv("SD_SOURCE_DIR");
  auto bytes = readFileBytes(std::filesystem::path(root ? root : ".") / "tests/engine/image/fixtures" / name);
  EXPECT_TRUE(bytes) << name;
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> solidPng(int w, int h) {
  // The factors are widened before multiplying so the product is not computed in int. Each byte is
  // 200, alpha included.
  return encodePng(w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h) * 4, 200));
}
}  // namespace

TEST_F(ImageTest, ACraftedJpegIsDecodedOrRefusedWithinItsTables) {
  // Found by mutating a JPEG: its Huffman table does not match its codes, which sent the old decoder
  // outside the table. The decoder now either refuses it or decodes it to the size its header names.
  const auto jpeg = fixture("crafted-huffman.jpg");
  ASSERT_FALSE(jpeg.empty());
  std::string error;
  auto image = decodeImage(jpeg, &error);
  // Both outcomes are allowed. What counts is that an accepted image has exactly four bytes for
  // each pixel it claims, and that a refusal names the format.
  if (image) {
    EXPECT_EQ(image->rgba.size(), std::size_t(image->width) * std::size_t(image->height) * 4);
  } else {
    EXPECT_NE(error.find("JPEG"), std::string::npos) << error;
  }
  Texture t(4, 4);
  const std::size_t mark = Log::instance().history().size();
  if (!t.loadImage(jpeg)) {
    EXPECT_TRUE(loggedSince(mark, "cannot decode"));
  }
}

TEST_F(ImageTest, AnImageLargerThanTheCallerAcceptsIsRefusedFromItsHeader) {
  // 65 KB of PNG that decodes to 8192 x 8192 pixels (256 MB of RGBA): refused before any decoding.
  const auto huge = fixture("huge-8192.png");
  ASSERT_FALSE(huge.empty());
  std::string error;
  EXPECT_FALSE(decodeImage(huge, &error));
  // Finding the dimensions in the message shows that the header was read and that the size was the
  // reason for refusal.
  EXPECT_NE(error.find("8192x8192"), std::string::npos) << error;
  EXPECT_FALSE(decodeImage(huge, kIconImageLimits, &error));

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    ImageLimits limits;
    bool accepted;
  };
  // The cases sit on both sides of each limit. 64 x 64 is 4096 pixels, refused under a budget of
  // 4000 and accepted under exactly 4096, so the limits are inclusive. 512 against 513 shows the
  // same for an icon's width.
  const Case cases[] = {
      {"icon-sized png as an icon", solidPng(512, 512), kIconImageLimits, true},
      {"png one pixel too wide for an icon", solidPng(513, 8), kIconImageLimits, false},
      {"png too wide for an icon, fine as a texture", solidPng(600, 40), kDefaultImageLimits, true},
      {"jpeg too tall for an icon", jpegBytes(16, 600, 1, 2, 3), kIconImageLimits, false},
      {"jpeg over a pixel budget", jpegBytes(64, 64, 1, 2, 3), ImageLimits{100, 100, 4000}, false},
      {"jpeg within a pixel budget", jpegBytes(64, 64, 1, 2, 3), ImageLimits{100, 100, 4096}, true},
  };
  for (const Case& c : cases) {
    std::string why;
    auto image = decodeImage(c.bytes, c.limits, &why);
    EXPECT_EQ(bool(image), c.accepted) << c.what << ": " << why;
    if (!c.accepted) {
      // This wording belongs to the limit check, so an image refused for some other reason does
      // not pass.
      EXPECT_NE(why.find("accepted here"), std::string::npos) << c.what << ": " << why;
    }
    Texture t(2, 2);
    EXPECT_EQ(t.loadImage(c.bytes, c.limits), c.accepted) << c.what;
    // A refused load leaves the 2 x 2 texture as it was.
    EXPECT_EQ(t.width(), c.accepted ? image->width : 2) << c.what;
  }
}

// Pixels made by code leave memory once uploaded and are painted again when read; a write keeps them.
TEST_F(ImageTest, PixelsFreedOnUploadComeBackWhenReadAndStayAfterAWrite) {
  auto painted = [] {
    std::vector<std::uint8_t> px(4 * 2 * 4);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = std::uint8_t(i * 7);
    return px;
  };
  auto t = Texture::create(4, 2);
  t->setPixels(painted());
  int remakes = 0;
  t->freePixelsOnceUploaded([&] {
    ++remakes;
    return painted();
  });
  const std::uint64_t revision = t->revision();
  t->uploaded();
  EXPECT_FALSE(t->holdsPixels());
  EXPECT_EQ(std::vector<std::uint8_t>(t->pixels().begin(), t->pixels().end()), painted());
  EXPECT_EQ(remakes, 1);
  EXPECT_EQ(t->revision(), revision) << "painting again is no change to upload";
  t->uploaded();
  EXPECT_FLOAT_EQ(t->getPixel(1, 0).g, float(painted()[4 + 1]) / 255.0f);
  EXPECT_EQ(remakes, 2);

  // After a write the pixels are the texture's own: freeing them would lose the write.
  t->uploaded();
  t->setPixel(0, 0, Vec4(1));
  t->uploaded();
  EXPECT_TRUE(t->holdsPixels());
  EXPECT_EQ(t->getPixel(0, 0), Vec4(1));
  EXPECT_FLOAT_EQ(t->getPixel(1, 1).r, float(painted()[(4 + 1) * 4]) / 255.0f) << "the rest is the painted pixels";

  // A loaded image keeps only its file once uploaded; a read decodes the same pixels, a write keeps them.
  Texture loaded(1, 1);
  ASSERT_TRUE(loaded.loadImage(encodePng(3, 2, samplePixels())));
  const std::vector<std::uint8_t> decoded(loaded.pixels().begin(), loaded.pixels().end());
  loaded.uploaded();
  EXPECT_FALSE(loaded.holdsPixels());
  EXPECT_EQ(std::vector<std::uint8_t>(loaded.pixels().begin(), loaded.pixels().end()), decoded);
  loaded.uploaded();
  loaded.setPixel(2, 0, Vec4(0, 0, 1, 1));
  loaded.uploaded();
  EXPECT_TRUE(loaded.holdsPixels());
  EXPECT_EQ(loaded.getPixel(2, 0), Vec4(0, 0, 1, 1));

  // A remake that comes back the wrong size shows transparent, with a log line, instead of reading past the end.
  auto broken = Texture::create(4, 2);
  broken->name = "broken";
  broken->freePixelsOnceUploaded([] { return std::vector<std::uint8_t>(3); });
  broken->uploaded();
  const std::size_t mark = Log::instance().history().size();
  EXPECT_EQ(broken->pixels().size(), 4u * 2u * 4u);
  EXPECT_EQ(broken->getPixel(3, 1), Vec4(0));
  EXPECT_GT(Log::instance().history().size(), mark);
}
