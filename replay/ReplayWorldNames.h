// Names for the course's objects that a replay can find again: the names from the object's root down,
// joined by "/", and "#n" for the n-th later object with the same place (in creation order). The same
// course built again names its objects the same.
#pragma once

#include <string>
#include <unordered_map>

namespace eng {
class Object;
class Scene;
}  // namespace eng

std::unordered_map<const eng::Object*, std::string> replayWorldNames(const eng::Scene& scene);
/// The inverse: each name's object.
std::unordered_map<std::string, eng::Object*> replayWorldObjects(const eng::Scene& scene);
