// Which pairs touch now, compared with the previous step: the ones that began and the ones that ended.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

/// A pair of registration serials, lower side first where the order does not matter.
using PairKey = std::pair<std::uint64_t, std::uint64_t>;

class PairTracker {
 public:
  /// current need not be sorted or unique. Fills began and ended in key order.
  void update(std::vector<PairKey> current, std::vector<PairKey>& began, std::vector<PairKey>& ended);
  /// Ends every pair with this serial on either side.
  void forget(std::uint64_t serial, std::vector<PairKey>& ended);
  const std::vector<PairKey>& pairs() const { return pairs_; }

 private:
  std::vector<PairKey> pairs_;  // sorted
};

}  // namespace eng
