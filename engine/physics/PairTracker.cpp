// Sorted-vector set difference: deterministic order, no allocation once the vectors have grown.
#include "engine/physics/PairTracker.h"

#include <algorithm>
#include <iterator>

namespace eng {

// Finds the pairs that began and ended by sorting the current ones, as set_difference requires,
// and comparing them with the stored list: stored {1-2, 1-3} against {1-3, 2-4} begins 2-4 and
// ends 1-2.
void PairTracker::update(std::vector<PairKey> current, std::vector<PairKey>& began, std::vector<PairKey>& ended) {
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end()), current.end());
  std::set_difference(current.begin(), current.end(), pairs_.begin(), pairs_.end(), std::back_inserter(began));
  std::set_difference(pairs_.begin(), pairs_.end(), current.begin(), current.end(), std::back_inserter(ended));
  pairs_ = std::move(current);
}

// Removal keeps the order of what remains, so pairs_ is still sorted for update.
void PairTracker::forget(std::uint64_t serial, std::vector<PairKey>& ended) {
  std::erase_if(pairs_, [&](const PairKey& k) {
    if (k.first != serial && k.second != serial) return false;
    ended.push_back(k);
    return true;
  });
}

}  // namespace eng
