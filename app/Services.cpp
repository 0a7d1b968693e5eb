// Each engine layer adds its own lines here; keep one block per layer.
#include "app/Services.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/ScriptRunner.h"
#include "engine/net/AddressOpener.h"
#include "engine/net/NetworkReachability.h"
#include "engine/net/WebModule.h"

void installServices(eng::Engine& engine, const Options& options, bool headless) {
  (void)options;

  // Sound, motion and net. The audio output opens with the first sound; headless runs use the null output.
  engine.module<eng::AudioModule>();
  engine.module<eng::WebModule>();
  engine.module<eng::NetworkReachability>();
  // A headless run (tests, CI) records what it would open instead of starting a browser.
  if (headless) engine.module<eng::AddressOpener>().configure({.launch = false});
}

void addScriptCommands(eng::ScriptRunner& runner) {
  // Sound, motion and net: `net offline on|off`, `expect opened ADDRESS`.
  runner.addCommand("net offline", [](eng::ScriptRunner& r, const std::vector<std::string>& a) -> std::optional<std::string> {
    if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return "usage: net offline on|off";
    r.engine().module<eng::NetworkReachability>().setForceOffline(a[0] == "on");
    return std::nullopt;
  });
  runner.addCommand("expect opened", [](eng::ScriptRunner& r, const std::vector<std::string>& a) -> std::optional<std::string> {
    if (a.size() != 1) return "usage: expect opened ADDRESS";
    const auto opened = r.engine().module<eng::AddressOpener>().opened();
    for (const auto& address : opened)
      if (address == a[0]) return std::nullopt;
    std::string found;
    for (const auto& address : opened) found += (found.empty() ? "" : ", ") + address;
    return "expected " + a[0] + " to have been opened; opened: " + (found.empty() ? "nothing" : found);
  });
}

void finishServices(eng::Engine& engine, const Options& options) {
  (void)engine;
  (void)options;
}
