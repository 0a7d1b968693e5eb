// Assets made by code (synthesised clips, procedural meshes and textures), made once and shared by
// every scene and object that asks for the same one. The engine owns the cache; users hold shared
// references to immutable assets, so a scene load never makes them again.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/core/EngineModule.h"

namespace eng {

class GeneratedAssets : public EngineModule {
 public:
  using EngineModule::EngineModule;

  /// The asset of type T under this name, made by make() the first time it is asked for.
  /// make returns std::shared_ptr<const T> (or something that converts to it); a null result is
  /// not kept, so a failed make is tried again next time.
  template <class T, class Make>
  std::shared_ptr<const T> get(const std::string& name, Make&& make) {
    const Key key{std::type_index(typeid(T)), name};
    if (auto it = entries_.find(key); it != entries_.end()) return std::static_pointer_cast<const T>(it->second);
    std::shared_ptr<const T> made = std::forward<Make>(make)();
    keep(key, made);
    return made;
  }
  /// Makes the asset in a later frame, one queued job a frame, so that the scene that needs it finds it
  /// made (the title scene's frames make what "GamePlay" will ask for). Jobs run as a frame begins, so
  /// the frame's statistics count them.
  template <class T, class Make>
  void prepare(std::string name, Make make) {
    queue_.push_back([this, name = std::move(name), make = std::move(make)]() mutable {
      get<T>(name, make);
      return true;
    });
  }
  /// Makes the asset a piece at a time, for one too big for a single frame: step() runs once a frame
  /// while the job is first in the queue, and returns the asset once it is complete, null before.
  /// If the asset is asked for (and made) before then, the rest of the steps are dropped.
  template <class T, class Step>
  void prepareInSteps(std::string name, Step step) {
    queue_.push_back([this, key = Key{std::type_index(typeid(T)), std::move(name)}, step = std::move(step)]() mutable {
      if (entries_.count(key)) return true;
      std::shared_ptr<const T> made = step();
      if (!made) return false;
      keep(key, made);
      return true;
    });
  }
  /// Queues work that fills some other cache (built trees, uploads) in the same frames, in turn with the
  /// jobs above: work() runs once a frame while it is first in the queue, until it returns true.
  void queueWork(std::function<bool()> work) { queue_.push_back(std::move(work)); }
  void beginFrame() override {
    if (queue_.empty()) return;
    auto job = std::move(queue_.front());
    queue_.pop_front();
    // An unfinished job stays first, for the next frame.
    if (!job()) queue_.push_front(std::move(job));
  }
  /// Whether the asset of type T under this name is made.
  template <class T>
  bool has(const std::string& name) const {
    return entries_.count(Key{std::type_index(typeid(T)), name}) != 0;
  }
  std::size_t queued() const { return queue_.size(); }
  /// How many assets have been made so far (benchmarks and tests watch it).
  int madeCount() const { return made_; }
  std::size_t size() const { return entries_.size(); }

 private:
  using Key = std::pair<std::type_index, std::string>;
  /// Counts a make and keeps what it gave (a null result is not kept, so it is tried again).
  void keep(const Key& key, std::shared_ptr<const void> made) {
    if (made) entries_.emplace(key, std::move(made));
    ++made_;
  }
  std::map<Key, std::shared_ptr<const void>> entries_;
  std::deque<std::function<bool()>> queue_;
  int made_ = 0;
};

}  // namespace eng
