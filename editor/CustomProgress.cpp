#include "editor/CustomProgress.h"

#include "engine/core/PreferencesStore.h"

namespace CustomProgress {

std::string bestKey(std::string_view courseKey) { return "custom_best." + std::string(courseKey); }
std::string provenKey(std::string_view courseKey) { return "custom_proven." + std::string(courseKey); }
std::string finishesKey(std::string_view courseKey) { return "custom_finishes." + std::string(courseKey); }

std::optional<float> bestTime(const eng::PreferencesStore& store, std::string_view courseKey) {
  const std::string key = bestKey(courseKey);
  if (!store.hasKey(key)) return std::nullopt;
  const float best = store.getFloat(key);
  if (!(best > 0)) return std::nullopt;
  return best;
}

int finishes(const eng::PreferencesStore& store, std::string_view courseKey) { return store.getInt(finishesKey(courseKey)); }

bool reportFinish(eng::PreferencesStore& store, std::string_view courseKey, float seconds) {
  store.setInt(finishesKey(courseKey), finishes(store, courseKey) + 1);
  if (!(seconds > 0)) return false;
  const auto best = bestTime(store, courseKey);
  if (best && *best <= seconds) return false;
  store.setFloat(bestKey(courseKey), seconds);
  return true;
}

bool proven(const eng::PreferencesStore& store, std::string_view courseKey) { return store.getInt(provenKey(courseKey)) == 1; }

void setProven(eng::PreferencesStore& store, std::string_view courseKey, bool isProven) {
  store.setInt(provenKey(courseKey), isProven ? 1 : 0);
}

}  // namespace CustomProgress
