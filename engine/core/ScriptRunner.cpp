// Scenario script commands that need only the engine core; the UI layer adds `tap`, `expect text` and
// `expect interactable`.
#include "engine/core/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Behaviour.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// A script runs frames one by one; past these a line is a typing error, not a test, and would look
// like a hang.
constexpr int kMaxFrames = 100000;
constexpr double kMaxSeconds = 1000;

// Short local names for the two exported parsers below, so every number a built-in command takes
// obeys the same whole-word rule.
std::optional<double> number(const std::string& s) { return scriptNumber(s); }
std::optional<int> integer(const std::string& s) { return scriptInteger(s); }

std::string expectedFound(const std::string& expected, const std::string& found) {
  return "expected " + expected + ", found " + found;
}

// Goes through the JSON writer, so a float in a failure message reads just as it does in the dump.
std::string formatNumber(float v) { return JsonWriter::number(v); }

// Looks at inactive objects too, since `expect inactive` must be able to find what it checks.
// Returns null both without a scene and without a match, and callers report the two alike.
Object* anyObject(Engine& e, const std::string& name) {
  Scene* s = e.currentScene();
  return s ? s->findAny(name) : nullptr;
}

// Writes one object and then, by recursion, its live children. The caller must have an array open,
// because the result is an unnamed JSON object. `active` is the object's own flag, so a child
// under an inactive parent can still show true.
void dumpObject(JsonWriter& j, const Object& o) {
  j.beginObject();
  j.field("name", o.name()).field("tag", o.tag()).field("active", o.activeSelf());
  const Vec3 p = o.transform().position(), r = o.transform().eulerAngles();
  j.key("position").beginArray().value(p.x).value(p.y).value(p.z).endArray();
  j.key("euler").beginArray().value(r.x).value(r.y).value(r.z).endArray();
  j.key("components").beginArray();
  for (auto& c : o.components()) {
    // Destruction is queued, so a component can be marked destroyed and still be in the list; the
    // dump leaves it out.
    if (c->isDestroyed()) continue;
    j.beginObject().field("type", c->typeName()).field("enabled", c->enabled());
    // The component adds its own fields to the object already holding `type` and `enabled`, so
    // beginObject and endObject must stay around this call.
    c->dumpFields(j);
    j.endObject();
  }
  j.endArray();
  j.key("children").beginArray();
  for (Object* c : o.children())
    if (!c->isDestroyed()) dumpObject(j, *c);
  j.endArray();
  j.endObject();
}
}  // namespace

std::optional<double> scriptNumber(std::string_view s) {
  double v;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The same whole-word rule for int: `3.0` stops at the dot and is refused, and 2147483648 is
// refused as out of range for a 32-bit int.
std::optional<int> scriptInteger(std::string_view s) {
  int v;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// Builds the full state as one JSON text. Without a current scene it still gives every top-level
// key, with an empty scene name and an empty object list, so readers need no special case.
std::string dumpScene(Engine& e) {
  JsonWriter j;
  j.beginObject();
  Scene* s = e.currentScene();
  j.field("scene", s ? s->name() : std::string());
  j.field("timescale", e.time().timeScale());
  j.field("volume", e.listenerVolume());
  j.key("store").beginObject();
  for (const auto& [key, value] : e.store().values()) {
    j.key(key);
    // A stored value is an int32, a float or a string. get_if gives null for a kind not held, so
    // the last branch can take the string directly.
    if (auto* i = std::get_if<std::int32_t>(&value)) j.value(*i);
    else if (auto* f = std::get_if<float>(&value)) j.value(*f);
    else j.value(std::get<std::string>(value));
  }
  j.endObject();
  j.key("objects").beginArray();
  // Only root objects start here. Children are written inside their parents by dumpObject, and
  // without the parent test they would appear twice.
  if (s)
    for (auto& o : s->objects())
      if (!o->parent() && !o->isDestroyed()) dumpObject(j, *o);
  j.endArray();
  j.endObject();
  return j.str();
}

// The log mark starts at the present end of the history, so `expect log` doesn't match lines
// written before this runner existed.
ScriptRunner::ScriptRunner(Engine& engine) : engine_(engine) {
  addBuiltins();
  logMark_ = Log::instance().history().size();
}

// A verb is one word, or two joined by a single space, as handlerFor looks up no other form.
// Adding a verb again replaces its handler. Commands must be added before the script is loaded,
// because loading refuses unknown ones.
void ScriptRunner::addCommand(const std::string& verb, Handler handler) { handlers_[verb] = std::move(handler); }

// Cuts a line into words and returns false on an unclosed quote. For example, `expect log "a
// \"b\"" # note` gives expect, log and a "b". Both `#` and an opening quote count only at the
// start of a word, so `a#b` stays one word.
bool ScriptRunner::split(std::string_view line, std::vector<std::string>& words) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // Inside quotes a backslash escapes only a quote or another backslash. Before anything
        // else it is an ordinary character, so `\n` stays two characters.
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          word += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          ++i;
          closed = true;
          break;
        } else {
          word += line[i++];
        }
      }
      if (!closed) return false;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    // A quoted word is kept even when empty, which lets a script pass `""` as a value.
    words.push_back(std::move(word));
  }
  return true;
}

// Checks the whole script before any of it runs, so a mistyped verb on the last line is reported
// without stepping a frame. On failure lines_ may hold part of the script, so run() must follow
// only a successful load.
bool ScriptRunner::loadText(std::string_view text, std::string& error) {
  lines_.clear();
  std::istringstream in{std::string(text)};
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Counts blank and comment lines too, so messages give the line as an editor shows it.
    ++number;
    ScriptLine line{number, raw, {}};
    if (!split(raw, line.words)) {
      error = "line " + std::to_string(number) + ": unclosed double quote: " + raw;
      return false;
    }
    if (line.words.empty()) continue;
    // Only the existence of a handler matters here; run() looks it up again and uses the word
    // count then.
    std::size_t used = 0;
    if (!handlerFor(line, used)) {
      error = "line " + std::to_string(number) + ": unknown command: " + raw;
      return false;
    }
    lines_.push_back(std::move(line));
  }
  // Once `expect quit` passes, the engine is quitting and nothing after it could run, so it is
  // allowed only at the end. Writing the test as i + 1 < size avoids the unsigned wrap that size -
  // 1 would give for an empty script.
  for (std::size_t i = 0; i + 1 < lines_.size(); ++i) {
    if (isExpectQuit(lines_[i])) {
      error = "line " + std::to_string(lines_[i].number) + ": expect quit must be the script's last command";
      return false;
    }
  }
  return true;
}

bool ScriptRunner::loadFile(const std::filesystem::path& file, std::string& error) {
  const FileReadResult read = readBoundedFile(file, FileCaps::kScript);
  if (!read) {
    error = "script " + read.message;
    return false;
  }
  if (!loadText(*read.bytes, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

// Tries the two-word verb first, then the one-word verb. `key down A` sets used to 2 and leaves
// one argument; `frames 10` sets it to 1. The line must have at least one word, which loadText
// ensures by dropping empty lines. With no match, used keeps its old value.
const ScriptRunner::Handler* ScriptRunner::handlerFor(const ScriptLine& line, std::size_t& used) const {
  if (line.words.size() >= 2) {
    auto it = handlers_.find(line.words[0] + " " + line.words[1]);
    if (it != handlers_.end()) {
      used = 2;
      return &it->second;
    }
  }
  auto it = handlers_.find(line.words[0]);
  if (it == handlers_.end()) return nullptr;
  used = 1;
  return &it->second;
}

// Stops early once a quit is requested, so fewer than n frames may run.
void ScriptRunner::frames(int n) {
  for (int i = 0; i < n && !engine_.quitRequested(); ++i) engine_.step();
}

// Extra words still count as an `expect quit` line; its handler then rejects them with the usage
// text.
bool ScriptRunner::isExpectQuit(const ScriptLine& line) {
  return line.words.size() >= 2 && line.words[0] == "expect" && line.words[1] == "quit";
}

// Runs the lines in order and returns 1 at the first failure, or 0 when all have passed. A handler
// returns an empty optional for success and a message for failure.
int ScriptRunner::run() {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const ScriptLine& line = lines_[i];
    std::size_t used = 0;
    // Not null here: loadText refused lines without a handler, and addCommand can replace handlers
    // but not remove them.
    const Handler* handler = handlerFor(line, used);
    std::vector<std::string> args(line.words.begin() + std::ptrdiff_t(used), line.words.end());
    if (auto failure = (*handler)(*this, args)) {
      std::fprintf(stderr, "script line %d: %s\n  %s\n", line.number, line.text.c_str(), failure->c_str());
      return 1;
    }
    // A quit ends the run; the lines after it never ran, so their checks must not count as passed.
    const std::size_t left = lines_.size() - i - 1;
    // With five lines and a quit during the third, left is 5 - 2 - 1 = 2, which fails even if the
    // last is `expect quit`. During the fourth, left is 1 and only an `expect quit` may follow. A
    // quit on the last line leaves 0 and passes.
    if (engine_.quitRequested() && left > 0 && !(left == 1 && isExpectQuit(lines_.back()))) {
      std::fprintf(stderr, "script line %d: %s\n  the game quit here; %zu line%s after it did not run (from line %d)\n",
                   line.number, line.text.c_str(), left, left == 1 ? "" : "s", lines_[i + 1].number);
      return 1;
    }
  }
  return 0;
}

namespace {

using Args = std::vector<std::string>;

// Compares the count of arguments after the verb, and returns the usage text as the failure, so a
// handler can pass it straight on.
std::optional<std::string> need(const Args& a, std::size_t n, const char* usage) {
  if (a.size() != n) return std::string("usage: ") + usage;
  return std::nullopt;
}

// The first live component of a type on a named object, for checks no other command covers.
Component* componentOf(ScriptRunner& r, const std::string& name, const std::string& type, std::string& error) {
  // The object may be inactive and the component disabled; only destroyed ones are passed over.
  // error is set just when null is returned.
  Object* o = anyObject(r.engine(), name);
  if (!o) {
    error = "no object named " + name;
    return nullptr;
  }
  for (auto& c : o->components())
    if (!c->isDestroyed() && c->typeName() == type) return c.get();
  error = name + " has no " + type;
  return nullptr;
}

}  // namespace

void ScriptRunner::addBuiltins() {
  addTimeCommands();
  addInputCommands();
  addStoreAndOperationCommands();
  addStateChecks();
  addComponentChecks();
  addEndCommands();
}

// Scene loads and the passing of frames and seconds.
void ScriptRunner::addTimeCommands() {
  addCommand("scene", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    if (auto u = need(a, 1, "scene NAME|INDEX")) return u;
    // A word that reads wholly as an integer is a build index; anything else, `2b` included, is a
    // scene name.
    bool ok = integer(a[0]) ? r.engine().loadSceneNow(*integer(a[0])) : r.engine().loadSceneNow(a[0]);
    if (!ok) return "no such scene: " + a[0];
    return std::nullopt;
  });
  addCommand("frames", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    if (auto u = need(a, 1, "frames N")) return u;
    auto n = integer(a[0]);
    if (!n || *n < 0 || *n > kMaxFrames)
      return "frames needs a whole number from 0 to " + std::to_string(kMaxFrames) + ": " + a[0];
    r.frames(*n);
    return std::nullopt;
  });
  addCommand("seconds", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    if (auto u = need(a, 1, "seconds S")) return u;
    auto s = number(a[0]);
    if (!s || *s < 0 || *s > kMaxSeconds)
      return "seconds needs a number from 0 to " + JsonWriter::number(kMaxSeconds) + ": " + a[0];
    // Frame times add up with rounding, so the clock may land a hair short of the target; the 1e-6
    // keeps that from costing an extra frame. `seconds 0` puts the end just behind the clock and
    // steps nothing.
    const double end = r.engine().time().realtimeSinceStartup() + *s - 1e-6;
    while (r.engine().time().realtimeSinceStartup() < end && !r.engine().quitRequested()) r.engine().step();
    return std::nullopt;
  });
}

// Keys and fingers, as the platform would report them.
void ScriptRunner::addInputCommands() {
  // Makes the three key handlers: mode 0 presses, 1 releases, and 2 presses, steps one frame and
  // releases. The release in mode 2 comes after that frame, so a later command must step the
  // engine for the game to see it. The usage pointer is kept in the handler, so it must be a
  // string literal.
  auto keyCommand = [](const char* usage, int mode) {
    return [usage, mode](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
      if (auto u = need(a, 1, usage)) return u;
      auto key = keyFromName(a[0]);
      if (!key) return "unknown key: " + a[0];
      if (mode == 0) r.engine().input().setKey(*key, true);
      if (mode == 1) r.engine().input().setKey(*key, false);
      if (mode == 2) {
        r.engine().input().setKey(*key, true);
        r.frames(1);
        r.engine().input().setKey(*key, false);
      }
      return std::nullopt;
    };
  };
  addCommand("key down", keyCommand("key down KEY", 0));
  addCommand("key up", keyCommand("key up KEY", 1));
  addCommand("key tap", keyCommand("key tap KEY", 2));
  auto touchCommand = [](const char* usage, PointerEvent::Type type) {
    return [usage, type](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
      if (auto u = need(a, 3, usage)) return u;
      auto id = integer(a[0]);
      auto x = number(a[1]), y = number(a[2]);
      // All three values are checked before the event is sent, so a bad line sends nothing. The
      // handler doesn't step the engine; a later line has to.
      if (!id || !x || !y) return std::string("bad touch arguments; usage: ") + usage;
      r.engine().input().pointer(type, *id, Vec2(float(*x), float(*y)));
      return std::nullopt;
    };
  };
  addCommand("touch down", touchCommand("touch down ID X Y", PointerEvent::Type::Down));
  addCommand("touch move", touchCommand("touch move ID X Y", PointerEvent::Type::Move));
  addCommand("touch up", touchCommand("touch up ID X Y", PointerEvent::Type::Up));
}

// Operations by name and store writes.
void ScriptRunner::addStoreAndOperationCommands() {
  addCommand("invoke", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    // The integer is optional, so the count is tested here rather than with need(), which takes
    // one exact count.
    if (a.size() != 2 && a.size() != 3) return std::string("usage: invoke TYPE OPERATION [INT]");
    Scene* s = r.engine().currentScene();
    // The behaviour may be inactive: the search skips only destroyed ones, and takes the first of
    // the type.
    Behaviour* b = s ? s->findBehaviourByType(a[0]) : nullptr;
    if (!b) return "no live behaviour of type " + a[0];
    std::optional<int> arg;
    if (a.size() == 3) {
      arg = integer(a[2]);
      if (!arg) return "invoke's argument must be a whole number: " + a[2];
    }
    // Asked first, so that a misspelt operation fails the script with a clear message.
    if (!b->hasOperation(a[1])) return a[0] + " has no operation " + a[1];
    b->invokeOperation(a[1], arg);
    return std::nullopt;
  });
  addCommand("pref set", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    if (auto u = need(a, 3, "pref set int|float|string KEY VALUE")) return u;
    PreferencesStore& store = r.engine().store();
    // The kind word picks both the parser and the stored type, and `expect pref` later compares by
    // that stored type. `1.5` is refused as an int, while a string is stored just as written.
    if (a[0] == "int") {
      auto v = integer(a[2]);
      if (!v) return "not an integer: " + a[2];
      store.setInt(a[1], *v);
    } else if (a[0] == "float") {
      auto v = number(a[2]);
      if (!v) return "not a number: " + a[2];
      store.setFloat(a[1], float(*v));
    } else if (a[0] == "string") {
      store.setString(a[1], a[2]);
    } else {
      return "pref kind must be int, float or string: " + a[0];
    }
    return std::nullopt;
  });
}

// Checks of objects, the store, the scene, the log, time and volume.
void ScriptRunner::addStateChecks() {
  auto activeCheck = [](bool wanted) {
    return [wanted](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
      if (auto u = need(a, 1, wanted ? "expect active NAME" : "expect inactive NAME")) return u;
      Object* o = anyObject(r.engine(), a[0]);
      if (!o) return "no object named " + a[0];
      // Compares the object's own flag, not whether its parents are active too.
      if (o->activeSelf() != wanted)
        return expectedFound(a[0] + (wanted ? " active" : " inactive"), o->activeSelf() ? "active" : "inactive");
      return std::nullopt;
    };
  };
  addCommand("expect active", activeCheck(true));
  addCommand("expect inactive", activeCheck(false));
  addCommand("expect pref", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    if (auto u = need(a, 2, "expect pref KEY VALUE")) return u;
    const auto& values = r.engine().store().values();
    auto it = values.find(a[0]);
    if (it == values.end()) {
      // An absent key reads as its zero value, whatever its kind.
      auto n = number(a[1]);
      // So `0`, `0.0` and `""` pass for a key never written, and other text such as `abc` fails.
      if ((n && *n == 0) || a[1].empty()) return std::nullopt;
      return expectedFound(a[0] + " = " + a[1], "0 (never written)");
    }
    if (auto* i = std::get_if<std::int32_t>(&it->second)) {
      auto n = number(a[1]);
      if (!n || !sameNumber(*n, *i)) return expectedFound(a[0] + " = " + a[1], std::to_string(*i));
    } else if (auto* f = std::get_if<float>(&it->second)) {
      auto n = number(a[1]);
      if (!n || !sameNumber(*n, *f)) return expectedFound(a[0] + " = " + a[1], formatNumber(*f));
    } else {
      const std::string& s = std::get<std::string>(it->second);
      if (s != a[1]) return expectedFound(a[0] + " = \"" + a[1] + "\"", "\"" + s + "\"");
    }
    return std::nullopt;
  });
  addCommand("expect scene", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    if (auto u = need(a, 1, "expect scene NAME[|NAME...]")) return u;
    Scene* s = r.engine().currentScene();
    const std::string found = s ? s->name() : "no scene";
    // Any of several names: a script that must pass with and without a scene some builds add.
    std::string_view names = a[0];
    while (!names.empty()) {
      const std::size_t bar = names.find('|');
      // For `Menu|Game`, bar is 4 and `Menu` is compared; then names becomes `Game`, bar is npos
      // and the rest is compared whole. Emptying names after that ends the loop.
      if (names.substr(0, bar) == found) return std::nullopt;
      names = bar == std::string_view::npos ? std::string_view() : names.substr(bar + 1);
    }
    return expectedFound(a[0], found);
  });
  addCommand("expect log", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    if (auto u = need(a, 1, "expect log TEXT")) return u;
    // The search moves a copy, so a failed check leaves the runner's mark alone. Since a match
    // moves it forward, log checks must follow the order in which the lines were logged.
    std::size_t mark = r.logMark_;
    if (!Log::instance().findSince(mark, a[0])) return "expected a log line containing \"" + a[0] + "\", found none";
    r.logMark_ = mark;  // just past the line found, so lines of the same frame can be checked one by one
    return std::nullopt;
  });
  addCommand("expect timescale", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    if (auto u = need(a, 1, "expect timescale X")) return u;
    auto x = number(a[0]);
    if (!x) return "not a number: " + a[0];
    const float found = r.engine().time().timeScale();
    // Plain == would fail for a typed 0.1, which a float holds as about 0.1000000015.
    if (!sameNumber(*x, found)) return expectedFound(a[0], formatNumber(found));
    return std::nullopt;
  });
  addCommand("expect volume", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    if (auto u = need(a, 1, "expect volume X")) return u;
    auto x = number(a[0]);
    if (!x) return "not a number: " + a[0];
    const float found = r.engine().listenerVolume();
    if (!sameNumber(*x, found)) return expectedFound(a[0], formatNumber(found));
    return std::nullopt;
  });
}

// Checks of one component: a dumped field, its enabled flag.
void ScriptRunner::addComponentChecks() {
  addCommand("expect field", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    if (auto u = need(a, 5, "expect field NAME TYPE FIELD MIN MAX")) return u;
    std::string error;
    Component* c = componentOf(r, a[0], a[1], error);
    if (!c) return error;
    auto lo = number(a[3]), hi = number(a[4]);
    if (!lo || !hi) return "MIN and MAX must be finite numbers";
    if (*lo > *hi) return "MIN must not be greater than MAX";
    // The component is dumped alone into a fresh object, so only what dumpFields writes can be
    // found here, not the `type` and `enabled` keys of the full dump.
    JsonWriter j;
    j.beginObject();
    c->dumpFields(j);
    j.endObject();
    const std::string& text = j.str();
    // The value is cut out of the JSON text. In `{"hp":12,"dead":true}` the key `"hp":` is found
    // at 1, so start is 6 and end stops at the comma at 8, giving 12. This needs the writer to put
    // no space around the value. A string keeps its quotes and an array its bracket, so neither
    // parses as a number.
    const std::string key = "\"" + a[2] + "\":";
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return a[1] + " on " + a[0] + " shows no field " + a[2];
    std::size_t start = at + key.size(), end = start;
    while (end < text.size() && text[end] != ',' && text[end] != '}') ++end;
    const std::string raw = text.substr(start, end - start);
    // Booleans are checked as numbers: true is 1 and false is 0, so MIN and MAX of `1 1` demand
    // true.
    double v = raw == "true" ? 1.0 : 0.0;
    if (raw != "true" && raw != "false") {
      auto parsed = number(raw);
      if (!parsed) return a[1] + "." + a[2] + " on " + a[0] + " is not a finite number: " + raw;
      v = *parsed;
    }
    // The slack lets MIN equal MAX for a rounded float: with `0.3 0.3`, 0.30005 passes and 0.3002
    // fails.
    if (v < *lo - 1e-4 || v > *hi + 1e-4)
      return expectedFound(a[0] + " " + a[1] + "." + a[2] + " in [" + a[3] + ", " + a[4] + "]", raw);
    return std::nullopt;
  });
  addCommand("expect enabled", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    if (auto u = need(a, 3, "expect enabled NAME TYPE true|false")) return u;
    if (a[2] != "true" && a[2] != "false") return std::string("the last word must be true or false");
    std::string error;
    Component* c = componentOf(r, a[0], a[1], error);
    if (!c) return error;
    const bool want = a[2] == "true";
    // This is the component's own flag; it can be true while the object is inactive.
    if (c->enabled() != want) return expectedFound(a[0] + " " + a[1] + " enabled " + a[2], c->enabled() ? "true" : "false");
    return std::nullopt;
  });
}

// The end of a run and the scene dump.
void ScriptRunner::addEndCommands() {
  addCommand("expect quit", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    if (auto u = need(a, 0, "expect quit")) return u;
    // Only reads the flag and doesn't wait, so an earlier line must have stepped the frames in
    // which the game quits.
    if (!r.engine().quitRequested()) return std::string("expected the game to have quit, it is still running");
    return std::nullopt;
  });
  addCommand("dump", [](ScriptRunner& r, const Args&) -> std::optional<std::string> {
    std::printf("%s\n", dumpScene(r.engine()).c_str());
    // Stdout is often block-buffered when piped, while failures go to stderr; flushing puts the
    // dump out before any later failure message.
    std::fflush(stdout);
    return std::nullopt;
  });
}

}  // namespace eng
