// Debug log: leveled lines to stderr and to a log file, with a history that tests and scripts can read.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static Log& instance();

  void write(LogLevel level, std::string_view text);
  /// Also write every following line to this file (appending; its folder is made if missing); an empty
  /// path closes it.
  void openFile(const std::filesystem::path& path);
  /// Keep stderr quiet below this level (tests lower the noise this way).
  void setConsoleLevel(LogLevel level) { consoleLevel_ = level; }
  /// Nothing at all on stderr (fuzzing runs millions of inputs, each of which may log).
  void silenceConsole() { silent_ = true; }

  const std::vector<LogLine>& history() const { return history_; }
  /// True when a line containing text was logged at or after index from; moves from past it.
  bool findSince(std::size_t& from, std::string_view text) const;
  void clearHistory() { history_.clear(); }

 private:
  Log() = default;
  ~Log();
  std::vector<LogLine> history_;
  std::FILE* file_ = nullptr;
  LogLevel consoleLevel_ = LogLevel::Info;
  bool silent_ = false;
};

/// text with control characters written as \xNN: one line, and nothing that drives a terminal.
std::string printableText(std::string_view text);

void logInfo(std::string_view text);
void logWarning(std::string_view text);
void logError(std::string_view text);

}  // namespace eng
