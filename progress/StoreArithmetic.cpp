// Plain int addition wraps: rewarding 2000 at a cash of 2147483000 stored -2147482296.
#include "progress/StoreArithmetic.h"

#include <algorithm>
#include <limits>

#include "engine/core/PreferencesStore.h"
#include "progress/ProgressKeys.h"

namespace StoreArithmetic {

std::int32_t saturatingAdd(std::int32_t a, std::int64_t b) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
  // b is first held to ±2^32, so the 64-bit sum cannot overflow.
  const std::int64_t sum = std::int64_t(a) + std::clamp(b, 2 * lo, 2 * hi);
  return std::int32_t(std::clamp(sum, lo, hi));
}

std::int32_t addCash(eng::PreferencesStore& store, std::int64_t amount) {
  const std::int32_t cash = std::max(0, saturatingAdd(store.getInt(ProgressKeys::Cashin), amount));
  store.setInt(ProgressKeys::Cashin, cash);
  return cash;
}

std::int32_t addToInt(eng::PreferencesStore& store, std::string_view key, std::int64_t amount) {
  const std::int32_t value = saturatingAdd(store.getInt(key), amount);
  store.setInt(key, value);
  return value;
}

}  // namespace StoreArithmetic
