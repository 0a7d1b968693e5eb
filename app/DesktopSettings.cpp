/*
 * Turns settings text into a DesktopSettings and back. Loading reads the file under a size cap and
 * passes its bytes to the parser, which starts from the defaults and overwrites just the values
 * that pass their check, so one bad value leaves the others in force. Saving writes the same keys
 * the parser reads, so a key renamed on one side must be renamed on the other.
 */
#include "app/DesktopSettings.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/BoundedFile.h"
#include "engine/core/IniFile.h"

namespace {
// On entry out must already hold the default, because a refused value leaves it alone and the
// message quotes it. The whole text has to be a number, so "0.5x" is refused, and NaN needs the
// isfinite test since it passes both range comparisons.
void readFraction(const eng::IniFile& ini, const char* key, float low, float& out, std::vector<std::string>& problems) {
  auto text = ini.get(key);
  if (!text) return;
  float v = 0;
  auto r = std::from_chars(text->data(), text->data() + text->size(), v);
  if (r.ec != std::errc() || r.ptr != text->data() + text->size() || !std::isfinite(v) || v < low || v > 1) {
    // to_string writes six decimals, so the first four characters turn "0.250000" into "0.25".
    problems.push_back(std::string(key) + ": expected a number from " + std::to_string(low).substr(0, 4) +
                       " to 1, found \"" + *text + "\"; using " + std::to_string(out).substr(0, 4));
    return;
  }
  out = v;
}

std::string number(float v) {
  char buf[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float, so
  // saving and loading does not shift a value. It adds no terminating zero, hence the end pointer
  // below.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
}  // namespace

DesktopSettings DesktopSettings::parse(std::string_view text, std::vector<std::string>& problems) {
  const eng::IniFile ini = eng::IniFile::parse(text);
  DesktopSettings s;
  if (auto full = ini.get("display.fullscreen")) {
    if (*full == "true" || *full == "1") s.fullscreen = true;
    else if (*full == "false" || *full == "0") s.fullscreen = false;
    else problems.push_back("display.fullscreen: expected true or false, found \"" + *full + "\"; using false");
  }
  readFraction(ini, "display.resolution_scale", 0.25f, s.resolutionScale, problems);
  readFraction(ini, "sound.master_volume", 0, s.masterVolume, problems);
  return s;
}

DesktopSettings DesktopSettings::load(const std::filesystem::path& file, std::vector<std::string>& problems) {
  const eng::FileReadResult read = eng::readBoundedFile(file, eng::FileCaps::kSettings);
  if (read.fault == eng::FileReadFault::Missing) return {};
  if (!read) {
    problems.push_back(read.message + "; using the defaults");
    return {};
  }
  return parse(*read.bytes, problems);
}

std::string DesktopSettings::serialize() const {
  return "# Desktop settings. The game's progress is kept apart, in preferences.txt.\n"
         "[display]\n"
         "fullscreen = " + std::string(fullscreen ? "true" : "false") + "\n"
         "# 0.25 to 1: the 3D scene's resolution as a fraction of the window's\n"
         "resolution_scale = " + number(resolutionScale) + "\n"
         "[sound]\n"
         "# 0 to 1\n"
         "master_volume = " + number(masterVolume) + "\n";
}

bool DesktopSettings::save(const std::filesystem::path& file) const {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << serialize();
    // A failed write returns before the rename, which leaves the previous settings file as it was.
    if (!out.flush()) return false;
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) std::filesystem::remove(tmp, ec);
  return !ec;
}
