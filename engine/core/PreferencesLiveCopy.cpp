// Slot files "<store>.live0" and "<store>.live1": one header line, then the store file's text.
#include "engine/core/PreferencesLiveCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr std::string_view kMagic = "live-copy 1";
// Slots are filled with bytes up to this size ahead of need, so a save only overwrites.
constexpr std::size_t kMinCapacity = 64 * 1024;

std::uint64_t checksum(std::string_view text, std::uint64_t generation) {
  std::uint64_t h = 1469598103934665603ull ^ generation;  // FNV-1a, seeded with the generation
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

bool writeAllAt(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= std::size_t(n);
    offset += n;
  }
  return true;
}
}  // namespace

PreferencesLiveCopy::PreferencesLiveCopy(std::filesystem::path storeFile) : storeFile_(std::move(storeFile)) {}

PreferencesLiveCopy::~PreferencesLiveCopy() {
  for (int& fd : fds_)
    if (fd >= 0) ::close(fd);
}

std::filesystem::path PreferencesLiveCopy::slotPath(int slot) const {
  std::filesystem::path p = storeFile_;
  p += ".live" + std::to_string(slot);
  return p;
}

std::string PreferencesLiveCopy::frame(std::string_view text, std::uint64_t generation) {
  char header[96];
  const int n = std::snprintf(header, sizeof header, "%s %llu %zu %016llx\n", kMagic.data(),
                              static_cast<unsigned long long>(generation), text.size(),
                              static_cast<unsigned long long>(checksum(text, generation)));
  std::string out(header, std::size_t(n));
  out.append(text);
  return out;
}

std::optional<PreferencesLiveCopy::Newest> PreferencesLiveCopy::unframe(std::string_view bytes) {
  const std::size_t eol = bytes.find('\n');
  if (eol == std::string_view::npos || bytes.substr(0, kMagic.size() + 1) != std::string(kMagic) + " ") return std::nullopt;
  std::string_view header = bytes.substr(kMagic.size() + 1, eol - kMagic.size() - 1);
  unsigned long long generation = 0, sum = 0;
  std::size_t length = 0;
  const char* p = header.data();
  const char* end = header.data() + header.size();
  auto r = std::from_chars(p, end, generation);
  if (r.ec != std::errc() || r.ptr == end || *r.ptr != ' ') return std::nullopt;
  r = std::from_chars(r.ptr + 1, end, length);
  if (r.ec != std::errc() || r.ptr == end || *r.ptr != ' ') return std::nullopt;
  r = std::from_chars(r.ptr + 1, end, sum, 16);
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  const std::string_view rest = bytes.substr(eol + 1);
  if (length > rest.size()) return std::nullopt;
  const std::string_view text = rest.substr(0, length);
  if (checksum(text, generation) != sum) return std::nullopt;
  return Newest{std::string(text), generation};
}

std::optional<PreferencesLiveCopy::Newest> PreferencesLiveCopy::readNewest(const std::filesystem::path& storeFile,
                                                                                 std::vector<std::filesystem::path>* refused) {
  PreferencesLiveCopy names(storeFile);
  std::optional<Newest> best;
  for (int slot = 0; slot < 2; ++slot) {
    const FileReadResult read = readBoundedFile(names.slotPath(slot), FileCaps::kStore);
    if (!read) {
      if (read.fault != FileReadFault::Missing) logWarning("PreferencesStore: live copy not used: " + read.message);
      if (refused && (read.fault == FileReadFault::NotRegular || read.fault == FileReadFault::TooLarge))
        refused->push_back(names.slotPath(slot));
      continue;
    }
    auto found = unframe(*read.bytes);
    if (found && (!best || found->generation > best->generation)) best = std::move(found);
  }
  return best;
}

bool PreferencesLiveCopy::open(int slot) {
  if (fds_[slot] >= 0) return true;
  fds_[slot] = ::open(slotPath(slot).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  return fds_[slot] >= 0;
}

bool PreferencesLiveCopy::reserve(int slot, std::size_t size) {
  if (!open(slot)) return false;
  if (size <= capacity_[slot]) return true;
  // Rare (the first save, or a store that grew): fill the slot with bytes ahead of need, so later saves
  // only overwrite what the file already holds and never make the file system allocate.
  const std::size_t capacity = std::max(kMinCapacity, size * 2);
  const std::vector<char> zeros(capacity - capacity_[slot], '\0');
  if (!writeAllAt(fds_[slot], zeros.data(), zeros.size(), off_t(capacity_[slot]))) return false;
  capacity_[slot] = capacity;
  return true;
}

bool PreferencesLiveCopy::write(std::string_view text, std::uint64_t& generation) {
  const std::uint64_t next = generation + 1;
  const int slot = int(next % 2);
  const std::string bytes = frame(text, next);
  // Both slots at once: creating a file waits on the file system's journal, so it happens once, at the
  // first save, and not again in a later frame.
  if (!reserve(0, bytes.size()) || !reserve(1, bytes.size())) return false;
  if (!writeAllAt(fds_[slot], bytes.data(), bytes.size(), 0)) return false;
  generation = next;
  return true;
}

void PreferencesLiveCopy::remove() {
  for (int slot = 0; slot < 2; ++slot) {
    if (fds_[slot] >= 0) ::close(fds_[slot]);
    fds_[slot] = -1;
    capacity_[slot] = 0;
    ::unlink(slotPath(slot).c_str());
  }
}

}  // namespace eng
