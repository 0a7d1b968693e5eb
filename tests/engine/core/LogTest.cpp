// The log file holds one line per entry, whatever text from outside an entry carries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

// Writes one entry full of control characters to a temporary log file and reads it back by lines.
// Newline, tab, escape and delete come out as \x and two hex digits, while quotes and printable
// text stay as they are.
TEST(LogFile, ControlCharactersInATextCannotForgeOrHideLines) {
  char tmpl[] = "/tmp/sd-log-XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl);
  eng::Log& log = eng::Log::instance();
  log.setConsoleLevel(eng::LogLevel::Error);
  log.openFile(dir / "game.log");
  log.write(eng::LogLevel::Info, "ads: app \"Evil\nerror] forged\" id\tx\x1b[2Jend\x7f");
  log.openFile({});
  std::ifstream in(dir / "game.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::filesystem::remove_all(dir);
  // Stops here on a wrong count, since lines[0] needs an entry.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "[info] ads: app \"Evil\\x0aerror] forged\" id\\x09x\\x1b[2Jend\\x7f");
}
