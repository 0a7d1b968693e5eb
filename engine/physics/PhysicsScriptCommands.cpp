// Physics script commands. Names are looked up among all live objects, the first in creation order.
#include "engine/physics/PhysicsScriptCommands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/ScriptRunner.h"
#include "engine/physics/PlaceAtRest.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {
using Args = std::vector<std::string>;

// The whole word must be a number: "1.5m" stops at the m and is refused, as is an empty word.
// from_chars also reads "inf" and "nan", hence the finite test.
std::optional<float> number(const std::string& s) {
  float v;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

/// The numbers of args[first..], or an error naming the first word that is not one.
std::optional<std::string> numbers(const Args& a, std::size_t first, std::vector<float>& out) {
  // On an error, out holds just the numbers before the bad word.
  out.clear();
  for (std::size_t i = first; i < a.size(); ++i) {
    auto v = number(a[i]);
    if (!v) return "not a number: " + a[i];
    out.push_back(*v);
  }
  return std::nullopt;
}

// Null when there is no current scene, so callers report that the same way as an unknown name.
Object* findObject(ScriptRunner& r, const std::string& name) {
  Scene* s = r.engine().currentScene();
  return s ? s->findAny(name) : nullptr;
}

std::string format(const Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", double(v.x), double(v.y), double(v.z));
  return buf;
}
}  // namespace

// Each command returns nullopt on success and the error text otherwise. The arguments start at
// NAME, after the command's own words.
void addPhysicsScriptCommands(ScriptRunner& runner) {
  runner.addCommand("place", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    const char* usage = "usage: place NAME X Y Z [YAW]";
    if (a.size() != 4 && a.size() != 5) return std::string(usage);
    std::vector<float> v;
    if (auto bad = numbers(a, 1, v)) return *bad + " (" + usage + ")";
    Object* o = findObject(r, a[0]);
    if (!o) return "no object named " + a[0];
    // v leaves out NAME, so five arguments give four numbers and v[3] is the yaw; without it the
    // object is placed at yaw 0.
    placeAtRest(*o, {v[0], v[1], v[2]}, quatFromEuler(Vec3(0, v.size() == 4 ? v[3] : 0.0f, 0)));
    return std::nullopt;
  });
  runner.addCommand("expect near", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    const char* usage = "usage: expect near NAME X Y Z RADIUS";
    if (a.size() != 5) return std::string(usage);
    std::vector<float> v;
    if (auto bad = numbers(a, 1, v)) return *bad + " (" + usage + ")";
    // Checked before the lookup, since no distance could satisfy a negative radius.
    if (v[3] < 0) return std::string("RADIUS must not be negative");
    Object* o = findObject(r, a[0]);
    if (!o) return "no object named " + a[0];
    const Vec3 at = o->transform().position(), wanted{v[0], v[1], v[2]};
    const float distance = glm::length(at - wanted);
    // The small allowance absorbs float rounding, so RADIUS 0 can still pass for an object 0.00005
    // away.
    if (distance > v[3] + 1e-4f) {
      char buf[48];
      std::snprintf(buf, sizeof buf, "%.3f", double(distance));
      // The radius is quoted as typed, while positions and distance are rounded to three decimals,
      // so a narrow miss can look like a match.
      return "expected " + a[0] + " within " + a[4] + " of " + format(wanted) + ", found it at " + format(at) + ", " + buf + " away";
    }
    return std::nullopt;
  });
}

}  // namespace eng
