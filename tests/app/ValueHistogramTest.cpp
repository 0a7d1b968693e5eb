// Frame statistics in fixed memory: percentiles close to the exact ones over runs of any length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "app/ValueHistogram.h"

namespace {
double exactPercentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}
}  // namespace

TEST(ValueHistogram, PercentilesMatchTheExactOnesAndMemoryDoesNotGrow) {
  std::mt19937 random(7);
  std::lognormal_distribution<double> frameMs(0.5, 0.8);
  std::uniform_int_distribution<int> drawCalls(20, 60);
  struct Case {
    const char* name;
    std::function<double()> next;
  };
  const Case cases[] = {
      {"frame times", [&] { return frameMs(random); }},
      {"draw calls", [&] { return double(drawCalls(random)); }},
      {"with zeros", [&] { return random() % 3 == 0 ? 0.0 : 0.02 * double(random() % 1000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ValueHistogram h;
    const std::size_t bins = h.binCount();
    std::vector<double> all;
    for (int i = 0; i < 200000; ++i) {
      all.push_back(c.next());
      h.add(all.back());
    }
    EXPECT_EQ(h.binCount(), bins);
    EXPECT_EQ(h.count(), all.size());
    for (double p : {0.0, 0.5, 0.95, 1.0}) {
      const double exact = exactPercentile(all, p);
      EXPECT_NEAR(h.percentile(p), exact, exact * 0.001 + 1e-4) << p;
    }
    EXPECT_EQ(std::round(h.percentile(0.5)), std::round(exactPercentile(all, 0.5)));
  }
  EXPECT_EQ(ValueHistogram().percentile(0.5), 0);
}
