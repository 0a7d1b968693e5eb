// Opens web and store addresses with the desktop's opener (xdg-open), for schemes on an allow-list only.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "engine/core/EngineModule.h"

namespace eng {

struct OpenerSettings {
  /// Schemes that may be opened, in lower case. Anything else is refused.
  std::vector<std::string> allowedSchemes = {"http", "https", "market"};
  /// The opener program; looked up on PATH when it has no '/'.
  std::string program = "xdg-open";
  /// Off: addresses are checked and recorded, but no program is started (headless runs).
  bool launch = true;
};

enum class OpenResult {
  Opened,       // handed to the opener
  NotLaunched,  // allowed, but launching is off
  NoOpener,     // allowed, but the opener program could not be started
  Refused       // empty, malformed or a scheme outside the allow-list
};

struct OpenRecord {
  std::string address;
  OpenResult result;
};

class AddressOpener : public EngineModule {
 public:
  explicit AddressOpener(Engine& engine) : EngineModule(engine) {}
  ~AddressOpener() override;

  void configure(OpenerSettings settings) { settings_ = std::move(settings); }
  const OpenerSettings& settings() const { return settings_; }

  /// Hands the address to the opener as one argument (no shell is involved). False, with a log line,
  /// when it is refused or nothing can open it.
  bool open(std::string_view address);
  /// Every call, in order, with its outcome.
  const std::vector<OpenRecord>& history() const { return history_; }
  /// The addresses that passed the allow-list, in order.
  std::vector<std::string> opened() const;
  void clearHistory() { history_.clear(); }

  /// Collects openers that have exited, so none is left as a zombie.
  void endFrame() override;

 private:
  bool allowed(std::string_view address, std::string& why) const;

  OpenerSettings settings_;
  std::vector<OpenRecord> history_;
  struct Child {
    pid_t pid;
    std::string address;
  };
  std::vector<Child> children_;
};

}  // namespace eng
