/*
 * Keeps two store entries per course key, a best time and a hash of the course text. The proof is
 * that hash, so checking it means hashing the text at hand again and comparing.
 */
#include "editor/CustomProgress.h"

#include <cstdio>

#include "engine/core/PreferencesStore.h"
#include "replay/ReplayCodec.h"

namespace CustomProgress {

namespace {
std::string hashOf(std::string_view text) {
  // Sixteen hex digits and the terminator take 17 bytes, so the text is never cut.
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(replayContentHash(text)));
  return buf;
}
}  // namespace

std::string bestKey(std::string_view courseKey) { return "custom_best." + std::string(courseKey); }
std::string provenKey(std::string_view courseKey) { return "custom_proven." + std::string(courseKey); }

std::optional<float> bestTime(const eng::PreferencesStore& store, std::string_view courseKey) {
  const std::string key = bestKey(courseKey);
  if (!store.hasKey(key)) return std::nullopt;
  const float best = store.getFloat(key);
  // Written as !(best > 0) so that a NaN, for which best > 0 is false, is refused along with zero
  // and negatives.
  if (!(best > 0) || best > 1e7f) return std::nullopt;
  return best;
}

bool proven(const eng::PreferencesStore& store, std::string_view courseKey, std::string_view courseText) {
  const std::string key = provenKey(courseKey);
  return store.hasKey(key) && store.getString(key) == hashOf(courseText);
}

void setProven(eng::PreferencesStore& store, std::string_view courseKey, std::string_view courseText) {
  store.setString(provenKey(courseKey), hashOf(courseText));
}

}  // namespace CustomProgress
