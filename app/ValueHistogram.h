// Percentiles of a long run of non-negative figures in fixed memory: counts in bins 0.1 % wide on a
// log scale (plus one for zero), so an hours-long run costs what a second does.
#pragma once

#include <cstdint>
#include <vector>

class ValueHistogram {
 public:
  ValueHistogram();
  void add(double value);
  std::uint64_t count() const { return count_; }
  /// p in [0, 1]; within 0.1 % of the exact figure, the largest exact.
  double percentile(double p) const;
  std::size_t binCount() const { return bins_.size(); }

 private:
  std::vector<std::uint64_t> bins_;
  std::uint64_t count_ = 0;
  double max_ = 0;
};
