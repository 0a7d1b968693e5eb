// Names of the course's objects for replays.
#include "replay/ReplayWorldNames.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace {
// Recurses to the root first, so an arrow on a ramp reads "Course/Ramp/Arrow".
std::string placeOf(const eng::Object& o) {
  return o.parent() ? placeOf(*o.parent()) + "/" + o.name() : o.name();
}

// Both functions below number names through this one walk, so they agree as long as the scene
// lists its objects in the same order.
template <typename Each>
void eachNamed(const eng::Scene& scene, Each each) {
  std::unordered_map<std::string, int> seen;
  for (const auto& o : scene.objects()) {
    std::string name = placeOf(*o);
    // A new entry starts at 0, so three objects at "A/B" become "A/B", "A/B#1" and "A/B#2".
    const int n = seen[name]++;
    if (n > 0) name += "#" + std::to_string(n);
    each(o.get(), std::move(name));
  }
}
}  // namespace

std::unordered_map<const eng::Object*, std::string> replayWorldNames(const eng::Scene& scene) {
  std::unordered_map<const eng::Object*, std::string> out;
  eachNamed(scene, [&](eng::Object* o, std::string name) { out.emplace(o, std::move(name)); });
  return out;
}

std::unordered_map<std::string, eng::Object*> replayWorldObjects(const eng::Scene& scene) {
  std::unordered_map<std::string, eng::Object*> out;
  // emplace keeps the earlier object should a name occur twice.
  eachNamed(scene, [&](eng::Object* o, std::string name) { out.emplace(std::move(name), o); });
  return out;
}
