// Address classification and file-address decoding.
#include "engine/net/FileAddress.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/net/UrlEncoding.h"

namespace eng {

// Sorts addresses by scheme and converts between file addresses and paths. toPath() builds on
// scheme(): text without a scheme is taken as a path unchanged, while a file address has its host
// checked, its query cut off and its escapes decoded, in that order. fromPath() does the reverse
// for absolute paths. Nothing is kept between calls, and the file system is not consulted.
bool FileAddress::hasControlCharacter(std::string_view address) {
  // Read as unsigned, because where char is signed the UTF-8 bytes from 0x80 up would be negative
  // and count as below 0x20.
  for (unsigned char c : address)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

std::string FileAddress::printable(std::string_view address) { return printableText(address); }

std::string FileAddress::scheme(std::string_view address) {
  // RFC 3986: a letter, then letters, digits, "+", "-" or ".", up to the first ':'.
  if (address.empty() || !std::isalpha(static_cast<unsigned char>(address[0]))) return {};
  for (std::size_t i = 1; i < address.size(); ++i) {
    const auto c = static_cast<unsigned char>(address[i]);
    if (c == ':') {
      std::string s(address.substr(0, i));
      for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      return s;
    }
    // A slash ends the search, so "a/b:c" has no scheme and stays a plain path.
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return {};
}

std::optional<std::filesystem::path> FileAddress::toPath(std::string_view address, std::string& error) {
  if (address.empty()) {
    error = "empty address";
    return std::nullopt;
  }
  const std::string s = scheme(address);
  if (s.empty()) return std::filesystem::path(address);
  if (s != "file") {
    error = "not a file address";
    return std::nullopt;
  }
  std::string_view rest = address.substr(5);
  if (rest.substr(0, 2) != "//") {
    error = "a file address must start with file://";
    return std::nullopt;
  }
  rest.remove_prefix(2);
  const std::size_t slash = rest.find('/');
  const std::string_view host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") {
    error = "file addresses on another host (" + std::string(host) + ") are not read";
    return std::nullopt;
  }
  if (slash == std::string_view::npos) {
    error = "file address without a path";
    return std::nullopt;
  }
  rest.remove_prefix(slash);
  // Cut before decoding, so an escaped mark stays in the name: "/a%3Fb?x" gives "/a?b".
  rest = rest.substr(0, rest.find_first_of("?#"));
  const std::optional<std::string> decoded = percentDecode(rest);
  if (!decoded) {
    error = "bad %-escape in file address";
    return std::nullopt;
  }
  const std::string& path = *decoded;
  if (path.find('\0') != std::string::npos) {
    error = "file address holds a NUL character";
    return std::nullopt;
  }
  // "file:///" followed by an absolute folder gives several leading slashes; they mean one.
  const std::size_t first = path.find_first_not_of('/');
  return std::filesystem::path(first == std::string::npos ? "/" : "/" + path.substr(first));
}

std::string FileAddress::fromPath(const std::filesystem::path& absolutePath) {
  // Each folder name is escaped on its own, so the slashes between them stay slashes.
  const std::string text = absolutePath.string();
  std::string out = "file://";
  std::size_t start = 0;
  for (std::size_t slash; (slash = text.find('/', start)) != std::string::npos; start = slash + 1)
    out += percentEncode(std::string_view(text).substr(start, slash - start)) + '/';
  out += percentEncode(std::string_view(text).substr(start));
  return out;
}

}  // namespace eng
