/*
 * Computes the sine table and the filter and wobble coefficients that the header's inline
 * per-sample code reads, and edits whole clips in place. The buffer functions keep no state
 * between calls. Mixing and echo can raise the peak, so generators call Normalize last.
 */
#include "engine/audio/synth/dsp.h"

#include <algorithm>
#include <array>

namespace rl::audio::synth {
namespace detail {

const float* SineTable() {
  // The extra entry lets SinUnit read table[i + 1] at the last index.
  static const std::array<float, kSineSize + 1> table = [] {
    std::array<float, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i) {
      t[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kSineSize));
    }
    return t;
  }();
  return table.data();
}

}  // namespace detail

void Svf::Set(float cutoff_hz, float q) {
  // Below half the rate, tan() stays finite and positive.
  const float fc = std::clamp(cutoff_hz, 10.f, 0.45f * kRate);
  const float g = std::tan(kPi * fc / kRate);
  k_ = 1.f / std::max(q, 0.05f);
  a1_ = 1.f / (1.f + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

Drift::Drift(std::uint64_t seed, float rate_hz) : rng_(seed), lp_(rate_hz) {
  // A one-pole filter keeps about sqrt(a / 2) of white noise's spread; scale back to about 0.5.
  const float a = 1.f - std::exp(-2.f * kPi * rate_hz / kRate);
  // 0.577 is the spread of uniform noise in -1..1, 1/sqrt(3).
  gain_ = 0.5f / (0.577f * std::sqrt(a / 2.f));
}

void Normalize(std::vector<float>& s, float peak) {
  float max = 0.f;
  for (float v : s) max = std::max(max, std::fabs(v));
  // Silent or empty buffers would otherwise divide by zero.
  if (max <= 0.f) return;
  const float g = peak / max;
  for (float& v : s) v *= g;
}

void FadeEdges(std::vector<float>& s, double in_seconds, double out_seconds) {
  // A clip shorter than the fade gets a ramp of its own length.
  const size_t in = std::min(Frames(in_seconds), s.size());
  for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / in;
  const size_t out = std::min(Frames(out_seconds), s.size());
  for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

void MixAt(std::vector<float>& dst, const std::vector<float>& src, size_t at, float gain) {
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void MixWrapped(std::vector<float>& dst, const std::vector<float>& src, size_t at, float gain) {
  const size_t n = dst.size();
  if (n == 0) return;
  size_t j = at % n;
  size_t i = 0;
  while (i < src.size()) {  // in straight runs up to the loop's end, so the adds vectorise
    // With n = 100, at = 250 and 120 source frames, j starts at 50 and the runs are 50, then 70.
    const size_t run = std::min(src.size() - i, n - j);
    for (size_t r = 0; r < run; ++r) dst[j + r] += src[i + r] * gain;
    i += run;
    j = 0;
  }
}

void Echo(std::vector<float>& s, double delay, float feedback, float wet) {
  const size_t d = std::max<size_t>(1, Frames(delay));
  std::vector<float> line(s.size(), 0.f);
  // Holds repeats only: an impulse of 1 with feedback 0.42 gives 0.42, then 0.1764. Repeats past
  // the buffer's end are dropped.
  for (size_t i = d; i < s.size(); ++i) line[i] = (s[i - d] + line[i - d]) * feedback;
  for (size_t i = 0; i < s.size(); ++i) s[i] += line[i] * wet;
}

}  // namespace rl::audio::synth
