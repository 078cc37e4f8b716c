#pragma once
// Small signal-processing pieces the clip generators are built from. Everything is seeded and
// table driven, so a clip comes out bit-identical on every run of the same build.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rl::audio::synth {

/// Every generated clip runs at this rate.
inline constexpr int kRate = 44100;
inline constexpr float kPi = 3.14159265358979f;

/// Number of frames in `seconds` of sound.
inline size_t Frames(double seconds) { return static_cast<size_t>(seconds * kRate + 0.5); }

/// Seeded noise from a fixed algorithm (no std distributions, whose output varies by library).
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  /// Next 32 random bits.
  std::uint32_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
  }
  /// Uniform in [0, 1).
  float Unit() { return static_cast<float>(Next() >> 8) * (1.f / 16777216.f); }
  /// Uniform in [-1, 1).
  float Bipolar() { return Unit() * 2.f - 1.f; }
  /// Uniform in [lo, hi).
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

 private:
  std::uint64_t state_;
};

namespace detail {
inline constexpr int kSineSize = 4096;
/// The sine table behind SinTurns: kSineSize + 1 entries over one turn.
const float* SineTable();
/// floor() without the library call the default x86-64 target makes for it.
inline double Floor(double x) {
  const double t = static_cast<double>(static_cast<std::int64_t>(x));
  return t > x ? t - 1.0 : t;
}
/// The poly-BLEP correction that rounds off a waveform's jump at phase 0 (t in turns).
inline float PolyBlep(float t, float dt) {
  if (t < dt) {
    const float x = t / dt;
    return x + x - x * x - 1.f;
  }
  if (t > 1.f - dt) {
    const float x = (t - 1.f) / dt;
    return x * x + x + x + 1.f;
  }
  return 0.f;
}
}  // namespace detail

/// Sine of a phase in turns within [0, 1), from an interpolated table.
inline float SinUnit(float turns) {
  static const float* const table = detail::SineTable();
  const float pos = turns * detail::kSineSize;
  int i = static_cast<int>(pos);
  if (i >= detail::kSineSize) i = detail::kSineSize - 1;
  const float frac = pos - static_cast<float>(i);
  return table[i] + frac * (table[i + 1] - table[i]);
}

/// Sine of a phase given in turns (any real number).
inline float SinTurns(double turns) {
  return SinUnit(static_cast<float>(turns - detail::Floor(turns)));
}

/// A phase accumulator with the usual waveforms; each call advances one frame at `hz` (0 up to
/// half the rate). Single precision keeps it quick; its pitch error is far below hearing.
class Osc {
 public:
  explicit Osc(double phase = 0) : phase_(static_cast<float>(phase - detail::Floor(phase))) {}
  float Sine(float hz) { return SinUnit(Advance(hz)); }
  /// Band-limited sawtooth (poly-BLEP), -1..1.
  float Saw(float hz) {
    const float dt = hz * kInvRate;
    const float p = Advance(hz);
    return 2.f * p - 1.f - detail::PolyBlep(p, dt);
  }
  /// Band-limited pulse with the given duty cycle, -1..1.
  float Pulse(float hz, float duty = 0.5f) {
    const float dt = hz * kInvRate;
    const float p = Advance(hz);
    float v = p < duty ? 1.f : -1.f;
    v += detail::PolyBlep(p, dt);
    float q = p - duty;
    if (q < 0.f) q += 1.f;
    return v - detail::PolyBlep(q, dt);
  }
  double phase() const { return phase_; }
  /// Returns the current phase (0..1) and moves on by one frame.
  float Advance(float hz) {
    const float p = phase_;
    phase_ += hz * kInvRate;
    if (phase_ >= 1.f) phase_ -= 1.f;
    return p;
  }

 private:
  static constexpr float kInvRate = 1.f / kRate;
  float phase_;
};

/// A struck envelope: a linear rise over `attack` seconds, then an exponential fall with time
/// constant `decay`, one multiply per frame.
class Decay {
 public:
  Decay(float attack, float decay) : rise_(attack * kRate), k_(std::exp(-1.f / (decay * kRate))) {}
  float Next() {
    if (i_ < rise_) return static_cast<float>(i_++) / rise_;
    const float v = v_;
    v_ *= k_;
    return v;
  }

 private:
  float rise_;
  float k_;
  float i_ = 0;
  float v_ = 1;
};

/// An exponential sweep from `from` to `to` over `seconds`, then holding `to`.
class Sweep {
 public:
  Sweep(float from, float to, double seconds)
      : v_(from),
        to_(to),
        left_(static_cast<long>(seconds * kRate)),
        k_(std::pow(to / from, 1.f / static_cast<float>(left_ > 0 ? left_ : 1))) {}
  float Next() {
    const float v = v_;
    if (left_ > 0) {
      v_ *= k_;
      --left_;
    } else {
      v_ = to_;
    }
    return v;
  }

 private:
  float v_, to_;
  long left_;
  float k_;
};

/// One-pole low-pass: y += a * (x - y).
class OnePole {
 public:
  explicit OnePole(float cutoff_hz = 1000.f) { SetCutoff(cutoff_hz); }
  void SetCutoff(float hz) { a_ = 1.f - std::exp(-2.f * kPi * hz / kRate); }
  float Low(float x) { return y_ += a_ * (x - y_); }
  float High(float x) { return x - Low(x); }

 private:
  float a_ = 1.f;
  float y_ = 0.f;
};

/// State-variable filter (trapezoidal, stable at any cutoff below Nyquist) with low, band and
/// high outputs from one step.
class Svf {
 public:
  Svf(float cutoff_hz = 1000.f, float q = 0.707f) { Set(cutoff_hz, q); }
  void Set(float cutoff_hz, float q);
  /// Feeds one sample; read the outputs after.
  void Step(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.f * v1 - ic1_;
    ic2_ = 2.f * v2 - ic2_;
    low_ = v2;
    band_ = v1;
    high_ = x - k_ * v1 - v2;
  }
  float Low(float x) {
    Step(x);
    return low_;
  }
  float Band(float x) {
    Step(x);
    return band_;
  }
  float High(float x) {
    Step(x);
    return high_;
  }
  /// Band output normalised to unity gain at the centre.
  float Peak(float x) {
    Step(x);
    return band_ * k_;
  }

 private:
  float a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
  float ic1_ = 0, ic2_ = 0;
  float low_ = 0, band_ = 0, high_ = 0;
};

/// A smooth random wobble, roughly -1..1, changing at about `rate_hz`: pitch jitter, flutter.
class Drift {
 public:
  Drift(std::uint64_t seed, float rate_hz);
  float Next() {
    const float v = lp_.Low(rng_.Bipolar()) * gain_;
    return v > 1.f ? 1.f : (v < -1.f ? -1.f : v);
  }

 private:
  Rng rng_;
  OnePole lp_;
  float gain_;
};

/// Linear interpolation.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
/// Exponential glide from a to b (both positive) as t goes 0..1: pitch sweeps sound even.
inline float Glide(float a, float b, float t) { return a * std::pow(b / a, t); }
/// Soft saturation, odd and smooth, close to tanh for |x| < 3 and bounded by 1.
inline float Saturate(float x) {
  if (x > 3.f) return 1.f;
  if (x < -3.f) return -1.f;
  return x * (27.f + x * x) / (27.f + 9.f * x * x);
}
/// Frequency of a MIDI note number.
inline float NoteHz(float midi) { return 440.f * std::exp2((midi - 69.f) / 12.f); }

/// Scales the buffer so that its largest magnitude is `peak` (silence stays silence).
void Normalize(std::vector<float>& s, float peak);
/// Short linear fades at both ends so that a clip never starts or stops with a click.
void FadeEdges(std::vector<float>& s, double in_seconds, double out_seconds);
/// Adds `src` * gain into `dst` from frame `at`, growing `dst` if needed.
void MixAt(std::vector<float>& dst, const std::vector<float>& src, size_t at, float gain = 1.f);
/// Adds `src` * gain into the loop `dst` from frame `at`, wrapping past the end to the start,
/// so that tails ring on across the loop point and the loop is seamless.
void MixWrapped(std::vector<float>& dst, const std::vector<float>& src, size_t at,
                float gain = 1.f);
/// A feedback echo: repeats of the signal `delay` seconds apart, each `feedback` times the last.
void Echo(std::vector<float>& s, double delay, float feedback, float wet);

}  // namespace rl::audio::synth
