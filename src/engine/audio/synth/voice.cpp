/*
 * Turns syllables into a buffer of float samples and can roughen a finished buffer into a radio
 * transmission. Speak sends each syllable through one VoiceRenderer in spoken order: two onsets,
 * vowel, coda, gap. Everything is appended to a single buffer, while filters, oscillators and
 * random state carry over from one syllable to the next, so a change early in the list also alters
 * the noise that follows. The overall level is settled at the end, over the whole buffer.
 */
#include "engine/audio/synth/voice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/dsp.h"

namespace rl::audio::synth {
namespace {

// Resonance centres in Hz, before the speaker's formant_scale is applied.
struct Formants {
  float f1, f2, f3;
};

// Average adult formant frequencies; indexed by V.
constexpr Formants kVowels[] = {
    {730, 1090, 2440},  // a (father)
    {530, 1840, 2480},  // e (bed)
    {300, 2250, 3000},  // i (see)
    {570, 840, 2410},   // o (law)
    {320, 870, 2240},   // u (boot)
    {660, 1720, 2410},  // ae (cat)
    {520, 1190, 2390},  // uh (but)
    {490, 1350, 1690},  // er (bird)
};

/// Formants of the voiced consonants as a vowel starts from them; nullptr when not voiced.
const Formants* VoicedOnset(Cons c) {
  // Static, because the function hands out pointers to them that must stay valid after it returns.
  static constexpr Formants kM{280, 1000, 2300}, kN{280, 1600, 2600}, kL{360, 1300, 2900},
      kR{420, 1250, 1600}, kW{300, 700, 2200};
  switch (c) {
    case Cons::kM:
      return &kM;
    case Cons::kN:
      return &kN;
    case Cons::kL:
      return &kL;
    case Cons::kR:
      return &kR;
    case Cons::kW:
      return &kW;
    default:
      return nullptr;
  }
}

/// Shape of a noise consonant: band centre, width (Q), length, loudness, silence before.
struct Noise {
  float hz, q, seconds, loud, closure;
};

// Returns false and leaves `out` untouched for kNone and the voiced consonants, which is how those
// pass through Consonant without adding a sample.
bool NoiseShape(Cons c, Noise& out) {
  switch (c) {
    case Cons::kH:
      out = {1500, 0.5f, 0.07f, 0.18f, 0.f};
      return true;
    case Cons::kS:
      out = {6200, 2.f, 0.11f, 0.22f, 0.f};
      return true;
    case Cons::kSh:
      out = {2900, 1.6f, 0.12f, 0.22f, 0.f};
      return true;
    case Cons::kF:
      out = {5000, 0.7f, 0.08f, 0.07f, 0.f};
      return true;
    case Cons::kT:
      out = {4200, 1.2f, 0.02f, 0.45f, 0.03f};
      return true;
    case Cons::kK:
      out = {1900, 1.5f, 0.025f, 0.45f, 0.03f};
      return true;
    case Cons::kP:
      out = {900, 0.8f, 0.015f, 0.4f, 0.03f};
      return true;
    case Cons::kD:
      out = {3800, 1.2f, 0.01f, 0.25f, 0.015f};
      return true;
    case Cons::kG:
      out = {1700, 1.5f, 0.012f, 0.25f, 0.015f};
      return true;
    case Cons::kB:
      out = {800, 0.8f, 0.008f, 0.22f, 0.015f};
      return true;
    default:
      return false;
  }
}

class VoiceRenderer {
 public:
  explicit VoiceRenderer(const Speaker& who)
      : who_(who),
        rng_(who.seed),
        drift_(who.seed + 7, 4.f),
        tilt_(900.f * who.bright),
        tilt2_(2500.f * who.bright) {}

  void Consonant(Cons c) {
    Noise n;
    if (!NoiseShape(c, n)) return;
    Pad(n.closure);
    Svf band(n.hz * who_.formant_scale, n.q);
    const size_t frames = Frames(n.seconds);
    // The envelope climbs over the first eighth, peaks at 0.875 when u is 0.125, then falls in a
    // line towards zero, so the burst has no hard edge.
    for (size_t i = 0; i < frames; ++i) {
      const float u = static_cast<float>(i) / frames;
      const float env = std::min(1.f, u * 8.f) * (1.f - u);
      out_.push_back(band.Band(rng_.Bipolar()) * env * n.loud * 2.f);
    }
  }

  // Needs s.seconds above zero, because it divides by it; Speak checks this. When onset2 is set it
  // alone decides the starting colour, being the consonant next to the vowel.
  void Vowel(const Syllable& s) {
    const Formants* onset = VoicedOnset(s.onset2 != Cons::kNone ? s.onset2 : s.onset);
    const Formants& a = kVowels[static_cast<int>(s.vowel)];
    const Formants& b = kVowels[static_cast<int>(s.vowel_end)];
    const size_t frames = Frames(s.seconds);
    // The onset takes 0.07 s, capped at 35% of the vowel: a 0.4 s vowel gives 0.175, while one of
    // 0.1 s gives 0.35 instead of 0.7.
    const float onset_share = onset ? std::min(0.35f, 0.07f / s.seconds) : 0.f;
    Sweep pitch(s.pitch, s.pitch_end, s.seconds);
    const float du = 1.f / static_cast<float>(frames);
    // For a 0.2 s vowel rise is 10 and fall is 4, so the level is full from u = 0.1 (20 ms) until
    // u = 0.75 (50 ms before the end).
    const float rise = s.seconds / 0.02f, fall = s.seconds / 0.05f;  // in units of u
    for (size_t i = 0; i < frames; ++i) {
      const float u = static_cast<float>(i) * du;
      // Filters are retuned once per 32 samples, starting at i = 0 so that they are set before the
      // first Peak call.
      if (i % 32 == 0) Tune(FormantsAt(onset, a, b, u, onset_share));
      const float wobble = 1.f + who_.jitter * drift_.Next() + who_.tremble * tremble_.Sine(6.f);
      const float hz = who_.base_hz * pitch.Next() * wobble;
      const float buzz = tilt2_.Low(tilt_.Low(glottis_.Saw(hz))) * 3.f;
      // Breath noise joins after the two tilt filters, so `bright` does not change its colour.
      const float source = buzz + rng_.Bipolar() * who_.breath * 2.f;
      const float shaped = f1_.Peak(source) + 0.55f * f2_.Peak(source) + 0.3f * f3_.Peak(source);
      // Voiced consonants at the start are quieter, nasals most of all.
      const float murmur = u < onset_share ? 0.45f : 1.f;
      const float env = std::min(1.f, u * rise) * std::min(1.f, (1.f - u) * fall);
      out_.push_back(shaped * env * murmur * s.loud);
    }
  }

  void Pad(float seconds) { out_.resize(out_.size() + Frames(seconds), 0.f); }
  std::vector<float>& out() { return out_; }

 private:
  Formants FormantsAt(const Formants* onset, const Formants& a, const Formants& b, float u,
                      float onset_share) const {
    auto mix = [](const Formants& x, const Formants& y, float t) {
      return Formants{Lerp(x.f1, y.f1, t), Lerp(x.f2, y.f2, t), Lerp(x.f3, y.f3, t)};
    };
    // With a share of 0.2, the onset's formants hold until u = 0.12, then move in a line and reach
    // the vowel at u = 0.32.
    if (onset && u < onset_share * 1.6f) {
      const float t = std::clamp((u - onset_share * 0.6f) / onset_share, 0.f, 1.f);
      return mix(*onset, a, t);
    }
    const float t = u * u * (3.f - 2.f * u);  // ease in and out of the glide
    return mix(a, b, t);
  }

  void Tune(const Formants& f) {
    // Q is centre over bandwidth, so these divisors keep the resonances 90, 110 and 170 Hz wide
    // wherever the centres move.
    const float k = who_.formant_scale;
    f1_.Set(f.f1 * k, f.f1 * k / 90.f);
    f2_.Set(f.f2 * k, f.f2 * k / 110.f);
    f3_.Set(f.f3 * k, f.f3 * k / 170.f);
  }

  Speaker who_;
  Rng rng_;
  Drift drift_;
  Osc glottis_, tremble_;
  OnePole tilt_, tilt2_;
  Svf f1_, f2_, f3_;
  std::vector<float> out_;
};

}  // namespace

std::vector<float> Speak(const Speaker& who, const std::vector<Syllable>& syllables) {
  VoiceRenderer r(who);
  r.Pad(0.01f);
  for (const Syllable& s : syllables) {
    r.Consonant(s.onset);
    r.Consonant(s.onset2);
    // A syllable without voiced length still gets its consonants and gap.
    if (s.seconds > 0) r.Vowel(s);
    r.Consonant(s.coda);
    r.Pad(s.gap);
  }
  std::vector<float> out = std::move(r.out());
  FadeEdges(out, 0.002, 0.01);
  Normalize(out, 0.85f);
  return out;
}

// Replaces `s` with a buffer 0.19 s longer, the speech starting 0.07 s in. The same seed and input
// repeat the same static.
void Radio(std::vector<float>& s, std::uint64_t seed) {
  Rng rng(seed);
  const size_t lead = Frames(0.07), tail = Frames(0.12);
  std::vector<float> out(lead + s.size() + tail, 0.f);
  OnePole hp1(380), hp2(380);
  Svf lp(2900, 0.9f);
  Svf hiss_band(3000, 0.6f);
  // Squelch: the carrier opening with a burst of static and closing with a longer one.
  Decay open(0.001f, 0.018f), close(0.002f, 0.04f);
  const size_t closing = out.size() - tail;
  for (size_t i = 0; i < out.size(); ++i) {
    // `i >= lead` must be tested first: the indices are unsigned, so i - lead would wrap to a huge
    // number during the lead.
    const float speech = i >= lead && i - lead < s.size() ? s[i - lead] : 0.f;
    const float band = lp.Low(hp2.High(hp1.High(speech)));
    const float hiss = hiss_band.Band(rng.Bipolar()) * 0.05f;
    // close.Next() is first called at `closing`, where the speech ends, so its decay starts there
    // and not at sample 0.
    const float burst = 0.5f * open.Next() + (i >= closing ? 0.35f * close.Next() : 0.f);
    const float squelch = rng.Bipolar() * burst;
    // Only the speech is driven into saturation; hiss and squelch are added afterwards at their
    // own levels.
    out[i] = Saturate(band * 3.f) * 0.7f + hiss + squelch;
  }
  FadeEdges(out, 0.001, 0.005);
  Normalize(out, 0.85f);
  s = std::move(out);
}

}  // namespace rl::audio::synth
