// Debug log implementation.
#include "engine/core/Log.h"

namespace eng {

namespace {
// Sends each log line to an in-memory history, to stderr when its level reaches the console
// threshold, and to a file when one is open. The free functions at the end all go through the
// single shared instance, which is created on first use.
const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
// Bounded so that a game left running for hours does not grow without end.
constexpr std::size_t kMaxHistory = 100000;
}  // namespace

Log& Log::instance() {
  static Log log;
  return log;
}

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::write(LogLevel level, std::string_view text) {
  if (history_.size() >= kMaxHistory) history_.erase(history_.begin(), history_.begin() + kMaxHistory / 2);
  // One entry is one line: a newline in outside text would forge a line of its own.
  std::string line = printableText(text);
  if (level >= consoleLevel_ && !silent_) std::fprintf(stderr, "[%s] %s\n", prefix(level), line.c_str());
  if (file_) {
    std::fprintf(file_, "[%s] %s\n", prefix(level), line.c_str());
    std::fflush(file_);
  }
  history_.push_back({level, std::move(line)});
}

void Log::openFile(const std::filesystem::path& path) {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (path.empty()) return;
  // Opened before anything else makes the data folder, so it may not exist yet.
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  file_ = std::fopen(path.c_str(), "a");
  // file_ is null here, so this warning reaches only the history and perhaps stderr.
  if (!file_) write(LogLevel::Warning, "Log: cannot open log file " + path.string());
}

bool Log::findSince(std::size_t& from, std::string_view text) const {
  // Without a match from stays unchanged, so a caller can poll again from the same place.
  for (std::size_t i = from; i < history_.size(); ++i) {
    if (history_[i].text.find(text) != std::string::npos) {
      from = i + 1;
      return true;
    }
  }
  return false;
}

std::string printableText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

void logInfo(std::string_view text) { Log::instance().write(LogLevel::Info, text); }
void logWarning(std::string_view text) { Log::instance().write(LogLevel::Warning, text); }
void logError(std::string_view text) { Log::instance().write(LogLevel::Error, text); }

}  // namespace eng
