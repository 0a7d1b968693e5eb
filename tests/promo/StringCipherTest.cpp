// The document cipher: texts enciphered by an independent implementation (fixtures/make_fixtures.py) read
// back exactly, and every kind of bad input gives "" with a reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "promo/StringCipher.h"

using BrindleAdSdk::StringCipher;

namespace {
// Opened in binary so that no line ending is changed before the exact comparison. A missing file
// fails the test through EXPECT_TRUE and gives ""; ASSERT_TRUE cannot be used in a function that
// returns a value.
std::string fixture(const std::string& name) {
  const char* root = std::getenv("SD_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/tests/promo/fixtures/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
// A newline at the end of the file would otherwise count as part of the pass phrase and every
// fixture would fail.
std::string pass() {
  std::string p = fixture("pass.txt");
  while (!p.empty() && (p.back() == '\n' || p.back() == '\r')) p.pop_back();
  return p;
}
}  // namespace

TEST(StringCipher, ReadsTextsEncipheredByAnIndependentImplementationExactly) {
  for (const char* name : {"empty", "one_block_less_one", "exact_block", "document", "unicode"}) {
    std::string why;
    auto plain = StringCipher::TryDecrypt(fixture(std::string(name) + ".b64"), pass(), &why);
    ASSERT_TRUE(plain) << name << ": " << why;
    EXPECT_EQ(*plain, fixture(std::string(name) + ".plain")) << name;
  }
}

TEST(StringCipher, RoundTripsWithAFreshSaltAndVectorEachTime) {
  // Ends in a two-byte UTF-8 character, so the round trip also covers bytes above 127.
  const std::string text = "<Ads><IDs NativePopupCount=\"0\"/></Ads>\xC3\xA9";
  const std::string a = StringCipher::Encrypt(text, "Pa55word12345678");
  const std::string b = StringCipher::Encrypt(text, "Pa55word12345678");
  EXPECT_NE(a, b);
  EXPECT_EQ(StringCipher::Decrypt(a, "Pa55word12345678"), text);
  EXPECT_EQ(StringCipher::Decrypt(b, "Pa55word12345678"), text);
}

TEST(StringCipher, BadInputGivesEmptyTextAndAReason) {
  const std::string good = fixture("document.b64");
  std::string flipped = good;
  // Picks a letter that differs from the one there. Both are legal Base64, so the text gets past
  // decoding and fails at the padding.
  flipped[flipped.size() - 10] = flipped[flipped.size() - 10] == 'A' ? 'B' : 'A';  // damages the last block
  struct Case {
    const char* what;
    std::string text;
    std::string passPhrase;
    const char* reason;
  };
  // The last column is a word the reason must contain, which shows that each input is refused at
  // the intended check. The 64 characters kept for "too short" decode to 48 bytes: sound Base64,
  // but not enough data.
  const Case cases[] = {
      {"wrong pass phrase", good, "Wrong0pass0phras", "padding"},
      {"not Base64 at all", "this is not base64!!", pass(), "Base64"},
      {"Base64 of the wrong length", good.substr(0, good.size() - 3), pass(), "Base64"},
      {"padding in the middle", "QUJD=EFG", pass(), "Base64"},
      {"too short for salt, vector and a block", StringCipher::Encrypt("", "x").substr(0, 64), pass(), "block"},
      {"damaged last block", flipped, pass(), "padding"},
      {"empty", "", pass(), "Base64"},
      {"too long", std::string(StringCipher::kMaxCipherTextBytes + 4, 'A'), pass(), "too long"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(StringCipher::TryDecrypt(c.text, c.passPhrase, &why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    // Decrypt also returns "" for an enciphered empty text, so a caller who must tell the two
    // apart needs TryDecrypt.
    EXPECT_EQ(StringCipher::Decrypt(c.text, c.passPhrase), "") << c.what;
  }
}

TEST(StringCipher, LineBreaksInTheBase64AreIgnored) {
  std::string wrapped = fixture("document.b64");
  // The first line is 60 characters and the later ones 59, because each step of 61 includes the
  // two just inserted. Since 59 is not a multiple of 4, breaks also fall inside Base64 groups.
  for (std::size_t i = 60; i < wrapped.size(); i += 61) wrapped.insert(i, "\r\n");
  EXPECT_EQ(StringCipher::Decrypt(wrapped, pass()), fixture("document.plain"));
}
