// Measurements on captured sound for the audio tests: level, tone strength and the audible stretch.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/audio/PcmData.h"

namespace sdtest {

/// The first channel as floats in -1..1.
inline std::vector<float> firstChannel(const eng::PcmData& pcm) {
  std::vector<float> out;
  out.reserve(pcm.frames());
  for (std::size_t i = 0; i < pcm.samples.size(); i += std::size_t(pcm.channels)) out.push_back(pcm.samples[i] / 32768.0f);
  return out;
}

inline std::vector<float> slice(const std::vector<float>& s, double from, double to) {
  const auto a = std::size_t(from * double(s.size())), b = std::size_t(to * double(s.size()));
  return {s.begin() + long(a), s.begin() + long(b)};
}

/// The part between the first and last sample louder than threshold.
inline std::vector<float> audible(const std::vector<float>& s, float threshold = 0.01f) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::abs(s[a]) < threshold) ++a;
  while (b > a && std::abs(s[b - 1]) < threshold) --b;
  return {s.begin() + long(a), s.begin() + long(b)};
}

inline double rms(const std::vector<float>& s) {
  if (s.empty()) return 0;
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return std::sqrt(sum / double(s.size()));
}

/// Amplitude of the sine at frequency in s (Hann-windowed single-bin transform).
inline double toneAmplitude(const std::vector<float>& s, double frequency, int rate) {
  if (s.empty()) return 0;
  const double n = double(s.size());
  double re = 0, im = 0, wsum = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / (n - 1));
    const double ph = 2 * std::numbers::pi * frequency * double(i) / rate;
    re += w * s[i] * std::cos(ph);
    im -= w * s[i] * std::sin(ph);
    wsum += w;
  }
  return 2 * std::sqrt(re * re + im * im) / wsum;
}

}  // namespace sdtest
