// Store file format and kill-safe saving.
//
// The file starts with a header line and a line count, then one entry per line:
//   int KEY VALUE | float KEY VALUE | string KEY "escaped text"
// Keys are written escaped in double quotes as well.
//
// Saving (docs/saving.md): the frame writes the text into the live copy (one in-place write, which a
// busy disk does not hold up, and which survives a killed process at once), then hands it to a worker
// thread that writes the store file itself durably (temporary file, fsync, the old file kept as ".bak",
// rename, fsync of the folder). Opening takes the live copy when one is there (the process was killed
// before its worker finished), else the store file, else its ".bak".
#include "engine/core/PreferencesStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/BoundedFile.h"
#include "engine/core/DurableFileWriter.h"
#include "engine/core/PreferencesLiveCopy.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

std::string quote(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

// Reads a quoted string at pos; advances pos past it.
bool unquote(std::string_view line, std::size_t& pos, std::string& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  out.clear();
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c == '\\') {
      if (++pos >= line.size()) return false;
      switch (line[pos]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        default: return false;
      }
    } else {
      out += c;
    }
  }
  return false;
}

}  // namespace

std::string PreferencesStore::headerFor(std::string_view appName) { return std::string(appName) + "-preferences 1"; }

PreferencesStore::PreferencesStore(std::filesystem::path path, std::string_view appName)
    : path_(std::move(path)), header_(headerFor(appName)) {
  load();
}

std::int32_t PreferencesStore::getInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
  return 0;
}

float PreferencesStore::getFloat(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0.0f;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return 0.0f;
}

std::string PreferencesStore::getString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return {};
}

void PreferencesStore::set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    if (it->second == value) return;
    it->second = std::move(value);
  }
  dirty_ = true;
}

void PreferencesStore::setInt(std::string_view key, std::int32_t value) { set(key, value); }
void PreferencesStore::setFloat(std::string_view key, float value) { set(key, value); }
void PreferencesStore::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

std::string PreferencesStore::serialize(const std::map<std::string, Value, std::less<>>& values, std::string_view header) {
  std::ostringstream out;
  out << header << "\n" << "count " << values.size() << "\n";
  for (const auto& [key, value] : values) {
    if (auto* i = std::get_if<std::int32_t>(&value)) {
      out << "int " << quote(key) << " " << *i << "\n";
    } else if (auto* f = std::get_if<float>(&value)) {
      char buf[64];
      auto res = std::to_chars(buf, buf + sizeof buf, *f);  // shortest text that reads back exactly
      out << "float " << quote(key) << " " << std::string_view(buf, std::size_t(res.ptr - buf)) << "\n";
    } else {
      out << "string " << quote(key) << " " << quote(std::get<std::string>(value)) << "\n";
    }
  }
  out << "end\n";
  return out.str();
}

bool PreferencesStore::parse(std::string_view text, std::string_view header, std::map<std::string, Value, std::less<>>& out,
                             std::string& error) {
  out.clear();
  std::size_t lineNo = 0, expected = 0;
  bool sawHeader = false, sawCount = false, sawEnd = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) {
      error = "the last line is cut short";
      return false;
    }
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNo;
    auto fail = [&](const char* what) {
      error = "line " + std::to_string(lineNo) + ": " + what;
      return false;
    };
    if (sawEnd) return fail("text after the end marker");
    if (!sawHeader) {
      if (line != header) return fail("not a preferences file");
      sawHeader = true;
      continue;
    }
    if (!sawCount) {
      if (line.substr(0, 6) != "count ") return fail("missing entry count");
      auto r = std::from_chars(line.data() + 6, line.data() + line.size(), expected);
      if (r.ec != std::errc() || r.ptr != line.data() + line.size()) return fail("bad entry count");
      sawCount = true;
      continue;
    }
    if (line == "end") {
      sawEnd = true;
      continue;
    }
    std::size_t sp = line.find(' ');
    if (sp == std::string_view::npos) return fail("bad entry");
    std::string_view kind = line.substr(0, sp);
    std::size_t p = sp + 1;
    std::string key;
    if (!unquote(line, p, key) || p >= line.size() || line[p] != ' ') return fail("bad key");
    ++p;
    // Each key is written once; a second entry means the file was edited or mixed up, and which one
    // wins is a guess (even its kind may differ), so the whole file counts as damaged.
    if (out.count(key)) return fail("duplicate key");
    std::string_view rest = line.substr(p);
    if (kind == "int") {
      std::int32_t v;
      auto r = std::from_chars(rest.data(), rest.data() + rest.size(), v);
      if (r.ec != std::errc() || r.ptr != rest.data() + rest.size()) return fail("bad integer");
      out[key] = v;
    } else if (kind == "float") {
      float v;
      auto r = std::from_chars(rest.data(), rest.data() + rest.size(), v);
      if (r.ec != std::errc() || r.ptr != rest.data() + rest.size()) return fail("bad float");
      out[key] = v;
    } else if (kind == "string") {
      std::string v;
      if (!unquote(line, p, v) || p != line.size()) return fail("bad string");
      out[key] = std::move(v);
    } else {
      return fail("unknown value kind");
    }
  }
  if (!sawEnd) {
    error = "the file is cut short";
    return false;
  }
  if (out.size() != expected) {
    error = "expected " + std::to_string(expected) + " entries, found " + std::to_string(out.size());
    return false;
  }
  return true;
}

bool PreferencesStore::loadFile(const std::filesystem::path& file, std::string& error) {
  const FileReadResult read = readBoundedFile(file, FileCaps::kStore);
  if (!read) {
    error = read.message;
    return false;
  }
  return parse(*read.bytes, header_, values_, error);
}

void PreferencesStore::setAside(const std::filesystem::path& file) {
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::error_code ec;
  std::filesystem::path aside = file;
  aside += ".damaged-" + std::to_string(stamp);
  // Never overwrite an earlier damaged copy.
  for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
    aside = file;
    aside += ".damaged-" + std::to_string(stamp) + "-" + std::to_string(n);
  }
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    logError("PreferencesStore: cannot set aside damaged file " + file.string() + ": " + ec.message());
  } else {
    logError("PreferencesStore: kept the damaged file as " + aside.string());
  }
}

void PreferencesStore::load() {
  loadStoreFiles();
  // A live copy left behind is newer than every file: its process was killed before it closed.
  std::vector<std::filesystem::path> refused;
  auto live = PreferencesLiveCopy::readNewest(path_, &refused);
  for (const auto& slot : refused) setAside(slot);
  if (live) {
    std::map<std::string, Value, std::less<>> values;
    std::string error;
    if (parse(live->text, header_, values, error)) {
      values_ = std::move(values);
      liveGeneration_ = live->generation;
      dirty_ = true;  // written to the store file at the next save
      logInfo("PreferencesStore: went on from the live copy of " + path_.string());
    } else {
      logWarning("PreferencesStore: the live copy of " + path_.string() + " is not usable (" + error + ")");
    }
  }
}

void PreferencesStore::loadStoreFiles() {
  std::filesystem::path backup = path_;
  backup += ".bak";
  std::error_code ec;
  std::string error;
  if (std::filesystem::exists(path_, ec)) {
    if (loadFile(path_, error)) return;
    logError("PreferencesStore: " + path_.string() + " is damaged (" + error + ")");
    setAside(path_);
  }
  if (std::filesystem::exists(backup, ec)) {
    if (loadFile(backup, error)) {
      logWarning("PreferencesStore: went on from the last good copy " + backup.string());
      dirty_ = true;  // write the recovered values back as the main file
      return;
    }
    logError("PreferencesStore: " + backup.string() + " is damaged too (" + error + ")");
    setAside(backup);
  }
  values_.clear();
}

PreferencesStore::PreferencesStore() = default;
PreferencesStore::PreferencesStore(PreferencesStore&&) noexcept = default;

PreferencesStore& PreferencesStore::operator=(PreferencesStore&& other) noexcept {
  if (this != &other) {
    close();
    path_ = std::move(other.path_);
    header_ = std::move(other.header_);
    values_ = std::move(other.values_);
    dirty_ = other.dirty_;
    liveGeneration_ = other.liveGeneration_;
    writeFunction_ = std::move(other.writeFunction_);
    live_ = std::move(other.live_);
    writer_ = std::move(other.writer_);
    liveFailed_ = other.liveFailed_;
    trouble_ = other.trouble_;
    troubleErrno_ = other.troubleErrno_;
    retryAt_ = other.retryAt_;
    retryWait_ = other.retryWait_;
  }
  return *this;
}

PreferencesStore::~PreferencesStore() { close(); }

void PreferencesStore::close() {
  if (!writer_) return;
  writer_->waitIdle();
  const bool durable = writer_->lastWriteOk();
  if (auto error = writer_->takeError(); !error.empty()) logError("PreferencesStore: " + error);
  writer_.reset();
  // The store file now holds what the live copy holds; without a live copy the next start reads it.
  if (durable && live_ && !dirty_) live_->remove();
  live_.reset();
}

namespace {
constexpr std::chrono::milliseconds kFirstRetry{250}, kLongestRetry{8000};

SaveTrouble troubleFor(int code) {
  switch (code) {
    case ENOSPC:
    case EDQUOT: return SaveTrouble::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM: return SaveTrouble::ReadOnly;
    default: return SaveTrouble::Other;
  }
}
}  // namespace

void PreferencesStore::noteWriteOutcome() {
  if (!writer_) return;
  const DurableFileWriter::Outcome o = writer_->outcome();
  if (!o.idle) return;  // judged when the newest text has been tried
  if (o.ok) {
    if (trouble_ != SaveTrouble::None) logInfo("PreferencesStore: saving works again; " + path_.string() + " is up to date");
    trouble_ = SaveTrouble::None;
    troubleErrno_ = 0;
    retryWait_ = std::chrono::milliseconds(0);
    return;
  }
  if (trouble_ == SaveTrouble::None) {
    retryWait_ = kFirstRetry;
    retryAt_ = std::chrono::steady_clock::now() + retryWait_;
  }
  trouble_ = troubleFor(o.error);
  troubleErrno_ = o.error;
}

bool PreferencesStore::finishSaving() {
  if (path_.empty()) return true;
  if (trouble_ != SaveTrouble::None) dirty_ = true;
  flushIfDirty();
  waitUntilDurable();
  noteWriteOutcome();
  return trouble_ == SaveTrouble::None && !dirty_;
}

bool PreferencesStore::flushIfDirty() {
  if (path_.empty()) return true;
  noteWriteOutcome();
  // What failed to reach the disk is kept here and written again, each time after a longer wait.
  if (!dirty_ && trouble_ != SaveTrouble::None && std::chrono::steady_clock::now() >= retryAt_) {
    dirty_ = true;
    retryWait_ = std::min(retryWait_ * 2, kLongestRetry);
    retryAt_ = std::chrono::steady_clock::now() + retryWait_;
  }
  if (!dirty_) return true;
  std::string text = serialize(values_, header_);
  if (!live_) {
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    live_ = std::make_unique<PreferencesLiveCopy>(path_);
  }
  const bool liveOk = live_->write(text, liveGeneration_);
  if (!liveOk && !liveFailed_) logError("PreferencesStore: cannot write the live copy of " + path_.string() + ": " + std::strerror(errno));
  liveFailed_ = !liveOk;
  if (!writer_) writer_ = std::make_unique<DurableFileWriter>(path_, writeFunction_ ? writeFunction_ : DurableFileWriter::writeDurably);
  if (auto error = writer_->takeError(); !error.empty()) logError("PreferencesStore: " + error);
  writer_->submit(std::move(text));
  dirty_ = false;
  return liveOk;
}

void PreferencesStore::waitUntilDurable() {
  if (!writer_) return;
  writer_->waitIdle();
  if (auto error = writer_->takeError(); !error.empty()) logError("PreferencesStore: " + error);
}

std::uint64_t PreferencesStore::durableSaves() const { return writer_ ? writer_->completed() : 0; }

void PreferencesStore::setWriteFunction(std::function<bool(const std::filesystem::path&, const std::string&)> write) {
  if (writer_) writer_->waitIdle();
  writer_.reset();
  writeFunction_ = std::move(write);
}

}  // namespace eng
