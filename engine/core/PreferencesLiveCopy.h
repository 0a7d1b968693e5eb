// The store's kill-safe copy: two slot files beside the store file, written in turn, in place, by one
// write a save. A file that already holds its bytes is rewritten without touching the folder or the
// journal, so this never waits for a busy disk (a rename can wait for seconds); the page cache keeps it
// for the next start when the process is killed. Each slot carries a generation and a checksum, so a
// write cut off by a kill is noticed and the other slot (one save older) is used.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PreferencesLiveCopy {
 public:
  explicit PreferencesLiveCopy(std::filesystem::path storeFile);
  ~PreferencesLiveCopy();
  PreferencesLiveCopy(const PreferencesLiveCopy&) = delete;
  PreferencesLiveCopy& operator=(const PreferencesLiveCopy&) = delete;

  struct Newest {
    std::string text;
    std::uint64_t generation = 0;
  };
  /// The text of the newest intact slot beside storeFile; nullopt when there is none.
  /// Slot files that are refused outright (not regular files, or far too large) are added to refused,
  /// for the store to set aside: writing into them would block or keep them.
  static std::optional<Newest> readNewest(const std::filesystem::path& storeFile,
                                          std::vector<std::filesystem::path>* refused = nullptr);
  /// A slot's bytes for this text (header line with generation, length and checksum, then the text).
  static std::string frame(std::string_view text, std::uint64_t generation);
  /// The text a slot's bytes hold; nullopt for a cut or damaged slot.
  static std::optional<Newest> unframe(std::string_view bytes);

  /// Writes text as the next generation after `after`; false (errno set) when it could not.
  bool write(std::string_view text, std::uint64_t& generation);
  /// Deletes both slots: the store file itself is durable and holds the same values.
  void remove();

 private:
  bool open(int slot);
  bool reserve(int slot, std::size_t size);
  std::filesystem::path slotPath(int slot) const;

  std::filesystem::path storeFile_;
  int fds_[2] = {-1, -1};
  std::size_t capacity_[2] = {0, 0};
};

}  // namespace eng
