#include "engine/net/UrlEncoding.h"

#include <curl/curl.h>

#include <climits>
#include <memory>

namespace eng {

namespace {
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string percentEncode(std::string_view text) {
  if (text.empty() || text.size() > std::size_t(INT_MAX)) return {};
  // curl keeps exactly the unreserved characters; no handle is needed to escape.
  std::unique_ptr<char, decltype(&curl_free)> out(curl_easy_escape(nullptr, text.data(), int(text.size())), &curl_free);
  return out ? std::string(out.get()) : std::string();
}

std::optional<std::string> percentDecode(std::string_view text) {
  // By hand: curl's unescaping passes a broken escape through, and a broken one must be refused.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    const int hi = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
    const int lo = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) return std::nullopt;
    out += char(hi * 16 + lo);
    i += 2;
  }
  return out;
}

}  // namespace eng
