// The persistent key-value store: integers, floats and strings by key, kept in one human-readable file.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class DurableFileWriter;
class PreferencesLiveCopy;

/// Why saving fails, for the player's notice.
enum class SaveTrouble { None, DiskFull, ReadOnly, Other };

class PreferencesStore {
 public:
  PreferencesStore();
  /// Opens the store kept at path; a damaged file is set aside and the last good copy (or nothing) is used.
  /// appName names the file's first line ("NAME-preferences 1"), so one program never reads another's.
  PreferencesStore(std::filesystem::path path, std::string_view appName);
  /// Waits for the last save to reach the disk.
  ~PreferencesStore();
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;
  PreferencesStore(PreferencesStore&&) noexcept;
  PreferencesStore& operator=(PreferencesStore&&) noexcept;

  std::int32_t getInt(std::string_view key) const;
  float getFloat(std::string_view key) const;
  std::string getString(std::string_view key) const;
  void setInt(std::string_view key, std::int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  bool hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
  std::size_t size() const { return values_.size(); }

  /// Saves when something changed since the last flush; false when saving failed. Never waits for the
  /// disk: the values survive a killed process as soon as this returns, and reach the disk (survive a
  /// power loss) shortly after, written by a worker thread (docs/saving.md).
  bool flushIfDirty();
  /// Blocks until every flushed save has reached the disk.
  void waitUntilDurable();
  /// Saves known to be on the disk (for tests and benchmarks).
  std::uint64_t durableSaves() const;
  /// Replaces how the worker writes the store file durably; tests use a slow one. Applies from the
  /// next save on.
  void setWriteFunction(std::function<bool(const std::filesystem::path&, const std::string&)> write);
  bool dirty() const { return dirty_; }
  /// Set while the newest values are not on the disk because writing failed; such a save is tried again,
  /// waiting longer each time, until it succeeds.
  SaveTrouble saveTrouble() const { return trouble_; }
  /// The system's reason for the last failed write (errno), 0 when saving works.
  int saveError() const { return troubleErrno_; }
  /// A last save that waits for the disk: false when the newest values could not be written.
  bool finishSaving();
  const std::filesystem::path& path() const { return path_; }

  using Value = std::variant<std::int32_t, float, std::string>;
  const std::map<std::string, Value, std::less<>>& values() const { return values_; }

  /// The first line of a store file of the program named appName.
  static std::string headerFor(std::string_view appName);
  /// The file's text for these values.
  static std::string serialize(const std::map<std::string, Value, std::less<>>& values, std::string_view header);
  /// Parses the file's text; false (with a reason) on any damage, a header other than the given one included.
  static bool parse(std::string_view text, std::string_view header, std::map<std::string, Value, std::less<>>& out,
                    std::string& error);

 private:
  void load();
  void loadStoreFiles();
  void close();
  bool loadFile(const std::filesystem::path& file, std::string& error);
  void setAside(const std::filesystem::path& file);
  void set(std::string_view key, Value value);
  void noteWriteOutcome();

  std::filesystem::path path_;
  std::string header_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  std::uint64_t liveGeneration_ = 0;
  bool liveFailed_ = false;
  SaveTrouble trouble_ = SaveTrouble::None;
  int troubleErrno_ = 0;
  std::chrono::steady_clock::time_point retryAt_{};
  std::chrono::milliseconds retryWait_{0};
  std::function<bool(const std::filesystem::path&, const std::string&)> writeFunction_;
  std::unique_ptr<PreferencesLiveCopy> live_;
  std::unique_ptr<DurableFileWriter> writer_;
};

}  // namespace eng
