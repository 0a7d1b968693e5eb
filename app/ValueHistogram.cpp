#include "app/ValueHistogram.h"

#include <algorithm>
#include <cmath>

namespace {
// From 1e-4 to 1e10 (a tenth of a microsecond to 10^10 triangles); outside it values share the end bins.
constexpr double kLowest = 1e-4, kRatio = 1.001;
const double kLogRatio = std::log(kRatio);
const std::size_t kBins = std::size_t(std::log(1e10 / kLowest) / std::log(kRatio)) + 2;

std::size_t binOf(double v) {
  if (!(v > kLowest)) return 0;
  return std::min(kBins - 1, std::size_t(std::log(v / kLowest) / kLogRatio) + 1);
}
double valueOf(std::size_t bin) { return bin == 0 ? 0 : kLowest * std::exp((double(bin) - 0.5) * kLogRatio); }
}  // namespace

ValueHistogram::ValueHistogram() : bins_(kBins, 0) {}

void ValueHistogram::add(double value) {
  ++bins_[binOf(value)];
  ++count_;
  max_ = std::max(max_, value);
}

double ValueHistogram::percentile(double p) const {
  if (count_ == 0) return 0;
  // The same rank the exact sorted list would give.
  const std::uint64_t rank = std::min(count_ - 1, std::uint64_t(p * double(count_ - 1) + 0.5));
  if (rank == count_ - 1) return max_;
  std::uint64_t seen = 0;
  for (std::size_t b = 0; b < bins_.size(); ++b) {
    seen += bins_[b];
    if (seen > rank) return std::min(valueOf(b), max_);
  }
  return max_;
}
