// The persistent key-value store: integers, floats and strings by key, kept in one human-readable file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class PreferencesStore {
 public:
  PreferencesStore() = default;
  /// Opens the store kept at path; a damaged file is set aside and the last good copy (or nothing) is used.
  /// appName names the file's first line ("NAME-preferences 1"), so one program never reads another's.
  PreferencesStore(std::filesystem::path path, std::string_view appName);

  std::int32_t getInt(std::string_view key) const;
  float getFloat(std::string_view key) const;
  std::string getString(std::string_view key) const;
  void setInt(std::string_view key, std::int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  bool hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
  std::size_t size() const { return values_.size(); }

  /// Writes to disk when something changed since the last flush; false when writing failed.
  bool flushIfDirty();
  bool dirty() const { return dirty_; }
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
  bool loadFile(const std::filesystem::path& file, std::string& error);
  void setAside(const std::filesystem::path& file);
  void set(std::string_view key, Value value);

  std::filesystem::path path_;
  std::string header_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace eng
