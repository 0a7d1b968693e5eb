// Address classification and file-address decoding.
#include "engine/net/FileAddress.h"

#include <cctype>

#include "engine/core/Log.h"

namespace eng {

namespace {
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool FileAddress::hasControlCharacter(std::string_view address) {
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
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    const int hi = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1;
    const int lo = i + 2 < rest.size() ? hexValue(rest[i + 2]) : -1;
    if (hi < 0 || lo < 0) {
      error = "bad %-escape in file address";
      return std::nullopt;
    }
    path += char(hi * 16 + lo);
    i += 2;
  }
  if (path.find('\0') != std::string::npos) {
    error = "file address holds a NUL character";
    return std::nullopt;
  }
  // "file:///" followed by an absolute folder gives several leading slashes; they mean one.
  const std::size_t first = path.find_first_not_of('/');
  return std::filesystem::path(first == std::string::npos ? "/" : "/" + path.substr(first));
}

std::string FileAddress::fromPath(const std::filesystem::path& absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (const char ch : absolutePath.string()) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace eng
