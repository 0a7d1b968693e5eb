// Address checks and spawning of the desktop opener.
#include "engine/net/AddressOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/net/FileAddress.h"

// Checks addresses against the allowed schemes and starts the opener program for those that pass.
// Each open() call adds one record to history_, and a successful spawn also adds the process to
// children_. endFrame() later collects the finished processes without blocking, so a slow opener
// does not hold up a frame.
extern char** environ;

namespace eng {

// Makes one last non-blocking pass; openers that are still running are not waited for.
AddressOpener::~AddressOpener() { endFrame(); }

bool AddressOpener::allowed(std::string_view address, std::string& why) const {
  if (FileAddress::hasControlCharacter(address)) {
    why = "it holds a control character";
    return false;
  }
  const std::string scheme = FileAddress::scheme(address);
  if (scheme.empty()) {
    why = "it has no scheme";
    return false;
  }
  if (std::find(settings_.allowedSchemes.begin(), settings_.allowedSchemes.end(), scheme) == settings_.allowedSchemes.end()) {
    why = "scheme \"" + scheme + "\" is not allowed";
    return false;
  }
  return true;
}

bool AddressOpener::open(std::string_view address) {
  const std::string text(address);
  std::string why;
  if (!allowed(address, why)) {
    logWarning("AddressOpener: refused to open \"" + text + "\": " + why);
    history_.push_back({text, OpenResult::Refused});
    return false;
  }
  if (!settings_.launch) {
    logInfo("AddressOpener: would open " + text + " (launching is off)");
    history_.push_back({text, OpenResult::NotLaunched});
    return true;
  }
  // The address is one argv entry of the opener: no shell ever parses it.
  std::vector<char> program(settings_.program.begin(), settings_.program.end());
  // argv needs writable, NUL-terminated strings, hence the copies. Both vectors must stay alive
  // until the spawn call returns.
  program.push_back('\0');
  std::vector<char> arg(text.begin(), text.end());
  arg.push_back('\0');
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const bool onPath = settings_.program.find('/') == std::string::npos;
  const int rc = onPath ? posix_spawnp(&pid, program.data(), nullptr, nullptr, argv, environ)
                        : posix_spawn(&pid, program.data(), nullptr, nullptr, argv, environ);
  // The posix_spawn functions return the error number itself, so rc goes to strerror() instead of
  // errno.
  if (rc != 0) {
    logWarning("AddressOpener: no desktop opener (" + settings_.program + ": " + std::strerror(rc) + "); cannot open " + text);
    history_.push_back({text, OpenResult::NoOpener});
    return false;
  }
  children_.push_back({pid, text});
  // Opened means that the process started. If the opener fails later, endFrame() logs it and this
  // record stays the same.
  history_.push_back({text, OpenResult::Opened});
  return true;
}

std::vector<std::string> AddressOpener::opened() const {
  std::vector<std::string> out;
  // NotLaunched and NoOpener are listed too, since those addresses passed the check.
  for (const auto& r : history_)
    if (r.result != OpenResult::Refused) out.push_back(r.address);
  return out;
}

void AddressOpener::endFrame() {
  std::erase_if(children_, [this](const Child& c) {
    int status = 0;
    const pid_t done = waitpid(c.pid, &status, WNOHANG);
    // 0 means the child is still running, so it is kept. An error (-1) drops the entry as well,
    // since later passes could learn nothing more about it.
    if (done == 0) return false;
    if (done == c.pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
      logWarning("AddressOpener: " + settings_.program + " could not open " + c.address + " (exit status " +
                 std::to_string(WEXITSTATUS(status)) + ")");
    return true;
  });
}

}  // namespace eng
