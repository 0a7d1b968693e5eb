// The scenes the program can load, by name and by build index (the order they were added).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Scene;

class SceneRegistry {
 public:
  using Builder = std::function<void(Scene&)>;
  /// Adds a scene; its build index is its position in the list.
  int add(std::string name, Builder build);
  std::optional<int> indexOf(std::string_view name) const;
  const std::string* nameOf(int index) const;
  const Builder* builder(int index) const;
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string name;
    Builder build;
  };
  std::vector<Entry> entries_;
};

}  // namespace eng
