// Scene list lookups.
#include "engine/core/SceneRegistry.h"

namespace eng {

// Keeps scenes as pairs of name and builder in a list, where the position add() returns is the
// index the other lookups use.
int SceneRegistry::add(std::string name, Builder build) {
  entries_.push_back({std::move(name), std::move(build)});
  return int(entries_.size()) - 1;
}

// When two entries share a name, the earlier one is found.
std::optional<int> SceneRegistry::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return int(i);
  return std::nullopt;
}

const std::string* SceneRegistry::nameOf(int index) const {
  return index >= 0 && std::size_t(index) < entries_.size() ? &entries_[std::size_t(index)].name : nullptr;
}

const SceneRegistry::Builder* SceneRegistry::builder(int index) const {
  return index >= 0 && std::size_t(index) < entries_.size() ? &entries_[std::size_t(index)].build : nullptr;
}

}  // namespace eng
