// Option parsing: every option is checked, and a bad one is named in the error.
#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace {
// from_chars refuses values its type cannot hold (errc::result_out_of_range), so nothing is cut short.
template <class T>
bool parseNumber(const std::string& s, T& out) {
  // The number must fill the whole string: "12abc" stops early and is refused, and an empty string
  // is an error. from_chars takes no leading space or plus sign, but for a float it does accept
  // "inf" and "nan", so callers have to test for those.
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Longest time an option may name: a day. Longer would only overflow frame counts.
constexpr float kMaxSeconds = 86400;
// A frame longer than this is no frame rate at all.
constexpr float kMaxFixedDt = 1;

// Decides whether a --scene value is an index or a name: an optional sign, then digits only. "-3"
// counts as an index, so it is reported as a bad one and not looked up as a name, while "3a" and a
// lone "+" are names.
bool looksLikeIndex(const std::string& s) {
  std::size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}
}  // namespace

// --prove-course, --driver and --vehicle are parsed below but not listed here, as they serve the
// editor's proof run and not the player.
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
         "  --stats FILE            write frame statistics (times, draw calls, memory) to FILE\n"
         "  --replay FILE           open a replay file in the replay viewer\n"
         "  --run-seconds SECONDS   length of a headless run without a script (default 8)\n"
         "  --platform NAME         desktop or android behaviour\n"
         "  --import FILE           copy a course file into your own courses (checked first), then end\n"
         "  --autopilot             the autopilot drives the car confirmed in the showroom\n"
         "  --autopilot=keys        a driver with a person's reactions drives it through the keyboard\n"
         "  --edit [FILE]           open the course editor, on a new course or on FILE\n"
         "  --help                  show this text\n"
         "exit status: 0 done, 1 a script failed, 2 cannot start, 3 the latest progress could not be saved\n";
}

// Goes through the words from left to right and stores each option as it is accepted; a repeated
// option replaces the earlier value. args must not include the program name, which would be
// refused as an unknown option. The first error ends the parse with the earlier options already
// stored in o, so o is complete only when nullopt is returned.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as the option's value and moves i past it, so the loop does not read it
    // again as an option. It fails only at the end of the list: "--seed --headless" takes
    // "--headless" as the seed, which the number check then refuses.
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
    } else if (a == "--autopilot=keys") {
      o.autopilot = true;
      o.autopilotKeys = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--fixed-dt" || a == "--screenshot-at" || a == "--run-seconds") {
      float f;
      if (!value(v)) return a + " needs a number of seconds";
      // The three options share the range 0 to 86400, and --fixed-dt is held to a narrower one
      // because a frame must have some length. So 0 and 1.5 are refused for --fixed-dt but
      // accepted for --run-seconds. NaN would pass every comparison here, hence isfinite.
      if (!parseNumber(v, f) || !std::isfinite(f) || f < 0 || f > kMaxSeconds || (a == "--fixed-dt" && (f <= 0 || f > kMaxFixedDt)))
        return a + ": not a valid number of seconds: " + v + (a == "--fixed-dt" ? " (more than 0, at most 1)" : " (0 to 86400)");
      if (a == "--fixed-dt") o.fixedDt = f;
      else if (a == "--screenshot-at") o.screenshotAt = f;
      else o.runSeconds = f;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return "--data-dir needs a folder";
      o.dataDir = v;
    } else if (a == "--seed") {
      unsigned long long n;
      if (!value(v)) return "--seed needs a number";
      // For an unsigned type from_chars accepts no minus sign, so "-1" is refused instead of
      // wrapping round to a huge seed.
      if (!parseNumber(v, n)) return "--seed: not a whole number: " + v;
      o.seed = n;
    } else if (a == "--scene") {
      if (!value(v) || v.empty()) return "--scene needs a scene name or build index";
      if (looksLikeIndex(v)) {
        int index = 0;
        // The plus sign is dropped because from_chars does not take one: "+2" gives 2. A number
        // too large for an int, such as 99999999999, fails to parse and is reported here.
        if (!parseNumber(v[0] == '+' ? v.substr(1) : v, index) || index < 0) return "--scene: not a valid build index: " + v;
        o.sceneIndex = index;
      }
      // Set for an index too, with the text as typed, so sceneIndex has to be looked at to tell an
      // index from a name.
      o.scene = v;
    } else if (a == "--script") {
      if (!value(v) || v.empty()) return "--script needs a file";
      o.script = v;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return "--screenshot needs a file";
      o.screenshot = v;
    } else if (a == "--replay") {
      if (!value(v) || v.empty()) return "--replay needs a file";
      o.replay = v;
    } else if (a == "--stats") {
      if (!value(v) || v.empty()) return "--stats needs a file";
      o.stats = v;
    } else if (a == "--import") {
      if (!value(v) || v.empty()) return "--import needs a course file";
      o.importCourse = v;
    } else if (a == "--prove-course") {
      if (!value(v) || v.empty()) return "--prove-course needs a course file";
      o.proveCourse = v;
    } else if (a == "--driver") {
      if (!value(v) || (v != "auto" && v != "keys")) return "--driver must be auto or keys";
      o.proveWithKeys = v == "keys";
    } else if (a == "--vehicle") {
      int n = 0;
      // Unlike the seed, this is a signed number, so "-1" parses and needs the test against 0.
      if (!value(v) || !parseNumber(v, n) || n < 0 || n > 99) return "--vehicle needs a vehicle number (0 to 99)";
      o.proveVehicle = n;
    } else if (a == "--platform") {
      if (!value(v) || (v != "desktop" && v != "android")) return "--platform must be desktop or android";
      o.platform = v;
    } else if (a == "--edit") {
      // The file is optional: a word that is not an option after it names the course to open.
      o.edit = true;
      // rfind with position 0 tests only the start of the word, so a name such as "my--course"
      // still counts as a file. With "--edit --headless" the next word is left for the loop and
      // editFile stays unset.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        if (args[i + 1].empty()) return "--edit: the course file name is empty";
        o.editFile = args[++i];
      }
    } else {
      return "unknown option: " + a;
    }
  }
  return std::nullopt;
}
