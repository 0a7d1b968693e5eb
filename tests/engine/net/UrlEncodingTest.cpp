// Percent-encoding: only the unreserved characters stay as they are, and a broken escape is refused.
#include <gtest/gtest.h>

#include "engine/net/UrlEncoding.h"

// Runs one table through percentEncode and percentDecode in both directions, so escaping must lose
// nothing, even with an embedded zero byte or multi-byte UTF-8 text.
TEST(UrlEncoding, ValuesCannotAddToAnAddressAndComeBackWhole) {
  const std::pair<std::string, std::string> cases[] = {
      {"com.game-x_1~", "com.game-x_1~"},
      {"a&b=1?c#d", "a%26b%3D1%3Fc%23d"},
      {"Big Games/../x", "Big%20Games%2F..%2Fx"},
      {std::string("nul\0\n", 5), "nul%00%0A"},
      {"\xc3\xa9t\xc3\xa9", "%C3%A9t%C3%A9"},
      {"", ""},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(eng::percentEncode(plain), encoded);
    EXPECT_EQ(eng::percentDecode(encoded), plain);
  }
  // An escape cut short after no digit or one digit is refused, as is a non-hex digit.
  for (const char* broken : {"%", "%4", "%G1", "a%2"}) EXPECT_FALSE(eng::percentDecode(broken)) << broken;
  EXPECT_EQ(eng::percentDecode("%2f%2F"), "//") << "either case";
}
