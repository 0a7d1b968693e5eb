// Option parsing: every option is checked, and a bad one is named in the error.
#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace {
template <class T>
bool parseNumber(const std::string& s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

const char* usageText() {
  return "usage: stuntdrive [options]\n"
         "  --headless              run without a window or sound device\n"
         "  --fixed-dt SECONDS      every frame lasts exactly this long (deterministic runs)\n"
         "  --data-dir DIR          keep the player's data here instead of ~/.local/share/stuntdrive\n"
         "  --seed N                seed the random generator\n"
         "  --scene NAME|INDEX      start in this scene\n"
         "  --script FILE           run a scenario script; exit 0 when it passes, 1 when it fails\n"
         "  --screenshot FILE       write a PNG of the screen, at --screenshot-at SECONDS (default: the end)\n"
         "  --screenshot-at SECONDS when to take the screenshot\n"
         "  --run-seconds SECONDS   length of a headless run without a script (default 8)\n"
         "  --platform NAME         desktop or android behaviour\n"
         "  --autopilot             the autopilot drives the car confirmed in the showroom\n"
         "  --help                  show this text\n";
}

std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--fixed-dt" || a == "--screenshot-at" || a == "--run-seconds") {
      float f;
      if (!value(v)) return a + " needs a number of seconds";
      if (!parseNumber(v, f) || !std::isfinite(f) || f < 0 || (a == "--fixed-dt" && f <= 0))
        return a + ": not a valid number of seconds: " + v;
      if (a == "--fixed-dt") o.fixedDt = f;
      else if (a == "--screenshot-at") o.screenshotAt = f;
      else o.runSeconds = f;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return "--data-dir needs a folder";
      o.dataDir = v;
    } else if (a == "--seed") {
      unsigned long long n;
      if (!value(v)) return "--seed needs a number";
      if (!parseNumber(v, n)) return "--seed: not a whole number: " + v;
      o.seed = n;
    } else if (a == "--scene") {
      if (!value(v) || v.empty()) return "--scene needs a scene name or build index";
      o.scene = v;
    } else if (a == "--script") {
      if (!value(v) || v.empty()) return "--script needs a file";
      o.script = v;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return "--screenshot needs a file";
      o.screenshot = v;
    } else if (a == "--platform") {
      if (!value(v) || (v != "desktop" && v != "android")) return "--platform must be desktop or android";
      o.platform = v;
    } else {
      return "unknown option: " + a;
    }
  }
  return std::nullopt;
}
