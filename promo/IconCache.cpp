/*
 * Turns a package id into a file path and moves icon bytes to and from it. Lookups and writes go
 * through fileFor first, which decides whether the id may name a file at all. Reads try the cache
 * folder and then the shipped one, while store writes to the cache only, after the bytes have
 * decoded as a picture.
 */
#include "promo/IconCache.h"

#include <fstream>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/image/ImageCodec.h"

namespace BrindleAdSdk {

std::optional<std::filesystem::path> IconCache::fileFor(const std::string& id, std::string* why) const {
  auto refuse = [&](std::string reason) -> std::optional<std::filesystem::path> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (id.empty()) return refuse("empty package id");
  if (id.size() > kMaxIdLength) return refuse("package id longer than " + std::to_string(kMaxIdLength) + " characters");
  // Path separators and drive colons are not in the allowed set, so "com.a/b" is refused here and
  // the id stays a single file name.
  for (unsigned char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-'))
      return refuse("package id holds a character that is not a letter, digit, '.', '_' or '-'");
  // The loop lets dots through, so these need their own test: ".x" and "a..b" are refused,
  // "com.a.b" passes.
  if (id.front() == '.' || id.find("..") != std::string::npos) return refuse("package id starts with '.' or holds \"..\"");
  if (folder_.empty()) return refuse("no cache folder");
  return folder_ / (id + ".png");
}

bool IconCache::has(const std::string& id) const {
  auto file = fileFor(id);
  std::error_code ec;
  return file && std::filesystem::is_regular_file(*file, ec);
}

bool IconCache::available(const std::string& id) const {
  if (has(id)) return true;
  std::error_code ec;
  // fileFor serves only as the id check here; without it the shipped path would be built from an
  // unchecked id.
  return !shipped_.empty() && fileFor(id) && std::filesystem::is_regular_file(shipped_ / (id + ".png"), ec);
}

std::optional<std::vector<std::uint8_t>> IconCache::read(const std::string& id) const {
  auto file = fileFor(id);
  if (!file) return std::nullopt;
  // A cached file that is missing, unreadable or too large falls through to the shipped icon.
  if (auto bytes = readFile(*file)) return bytes;
  if (!shipped_.empty()) return readFile(shipped_ / (id + ".png"));
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> IconCache::readFile(const std::filesystem::path& file) {
  const eng::FileReadResult read = eng::readBoundedFile(file, kMaxIconBytes);
  if (!read) return std::nullopt;
  return std::vector<std::uint8_t>(read.bytes->begin(), read.bytes->end());
}

bool IconCache::decodes(std::span<const std::uint8_t> bytes, std::string* why) {
  // Tested before decoding, so an oversized body costs no decoding work.
  if (bytes.size() > kMaxIconBytes) {
    if (why) *why = "larger than " + std::to_string(kMaxIconBytes) + " bytes";
    return false;
  }
  std::string error;
  auto image = eng::decodeImage(bytes, eng::kIconImageLimits, &error);
  if (!image) {
    if (why) *why = "not a picture (" + error + ")";
    return false;
  }
  if (image->width > kMaxIconSide || image->height > kMaxIconSide) {
    if (why) *why = "picture larger than " + std::to_string(kMaxIconSide) + " pixels a side";
    return false;
  }
  return true;
}

eng::RequestLimits IconCache::downloadLimits() {
  eng::RequestLimits limits;
  limits.maxBodyBytes = kMaxIconBytes;
  limits.deadlineSeconds = 30;
  return limits;
}

bool IconCache::store(const std::string& id, std::span<const std::uint8_t> bytes) const {
  std::string why;
  auto file = fileFor(id, &why);
  if (!file) {
    eng::logError("promo: icon \"" + id.substr(0, 80) + "\" not cached: " + why);
    return false;
  }
  if (!decodes(bytes, &why)) {
    eng::logError("promo: icon " + id + " not cached: " + why);
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // Kept in the target's own folder, so the rename stays on one file system and can replace an
  // older icon.
  const auto temp = std::filesystem::path(file->string() + ".part");
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
      eng::logError("promo: icon " + id + " not cached: cannot write " + temp.string());
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // rename clears ec when it succeeds, so an error left by create_directories is not mistaken for
  // a failure here.
  std::filesystem::rename(temp, *file, ec);
  if (ec) {
    eng::logError("promo: icon " + id + " not cached: " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace BrindleAdSdk
