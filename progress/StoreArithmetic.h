// Additions to the cash and to the level counters that hold at the integer limit instead of wrapping.
#pragma once

#include <cstdint>
#include <string_view>

namespace eng {
class PreferencesStore;
}

namespace StoreArithmetic {

/// a + b, held at the limits of a 32-bit integer.
std::int32_t saturatingAdd(std::int32_t a, std::int64_t b);
/// Adds to "cashin": held at the integer limit, and never below 0 (a store that already holds a negative
/// cash, from a damaged or old file, comes back to 0 at the first change). Returns the new cash.
std::int32_t addCash(eng::PreferencesStore& store, std::int64_t amount);
/// Adds to an integer key ("level_number", the unlock counters), held at the integer limits. Returns the
/// new value.
std::int32_t addToInt(eng::PreferencesStore& store, std::string_view key, std::int64_t amount);

}  // namespace StoreArithmetic
