// Weapons, handling noises and world effects: filtered noise bursts, pitch-swept thumps and
// inharmonic metal partials.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/audio/synth/dsp.h"
#include "engine/audio/synth/generators.h"

namespace rl::audio::synth {
namespace {

/// The layers of a gunshot; each weapon sets its own sizes.
struct ShotShape {
  std::uint64_t seed;
  double seconds;
  float crack_hp;                        // high-pass of the supersonic crack
  float crack_decay;                     // seconds
  float body_from, body_to, body_decay;  // low-pass sweep of the muzzle blast
  float thump_from, thump_to, thump_decay;
  float tail_cutoff, tail_decay, tail_gain;  // the room answering
  float drive;
};

std::vector<float> Gunshot(const ShotShape& p) {
  std::vector<float> s(Frames(p.seconds));
  Rng rng(p.seed);
  OnePole crack_hp(p.crack_hp);
  Svf body(p.body_from, 0.9f);
  OnePole tail_lp(p.tail_cutoff);
  OnePole tail_lp2(p.tail_cutoff);
  Osc thump;
  Sweep body_hz(p.body_from, p.body_to, 0.12),
      thump_hz(p.thump_from, p.thump_to, p.thump_decay * 1.5);
  Decay crack_env(0.0003f, p.crack_decay), blast_env(0.0008f, p.body_decay);
  Decay boom_env(0.001f, p.thump_decay), tail_env(0.01f, p.tail_decay);
  for (size_t i = 0; i < s.size(); ++i) {
    const float n = rng.Bipolar();
    const float cutoff = body_hz.Next();
    if (i % 16 == 0) body.Set(cutoff, 0.9f);
    const float crack = crack_hp.High(n) * crack_env.Next() * 1.4f;
    const float blast = body.Low(n) * blast_env.Next();
    const float boom = thump.Sine(thump_hz.Next()) * boom_env.Next() * 1.2f;
    const float tail = tail_lp2.Low(tail_lp.Low(n)) * tail_env.Next() * p.tail_gain * 3.f;
    s[i] = Saturate((crack + blast + boom + tail) * p.drive);
  }
  FadeEdges(s, 0.0, 0.02);
  Normalize(s, 0.95f);
  return s;
}

/// One metallic tick: a few inharmonic partials ringing briefly over a noise transient.
std::vector<float> Tick(std::uint64_t seed, float base_hz, float decay,
                        std::initializer_list<float> ratios, float noise_gain = 0.6f) {
  std::vector<float> s(Frames(decay * 7.0 + 0.005));
  Rng rng(seed);
  Svf noise_band(base_hz * 2.f, 1.2f);
  std::vector<Osc> partials;
  std::vector<Decay> envs;
  for (size_t k = 0; k < ratios.size(); ++k) {
    partials.emplace_back(rng.Unit());
    envs.emplace_back(0.0003f, decay / (1.f + 0.6f * k));
  }
  Decay noise_env(0.0002f, 0.002f);
  for (size_t i = 0; i < s.size(); ++i) {
    float v = noise_band.Band(rng.Bipolar()) * noise_env.Next() * noise_gain;
    int k = 0;
    for (float r : ratios) {
      v += partials[k].Sine(base_hz * r) * envs[k].Next() / (1.f + k);
      ++k;
    }
    s[i] = v;
  }
  return s;
}

/// A plain sine beep with soft edges, optionally sliding in pitch.
std::vector<float> Beep(float hz_from, float hz_to, double seconds, float square = 0.f) {
  std::vector<float> s(Frames(seconds));
  Osc osc;
  Osc sq;
  OnePole soften(4000.f);
  Sweep pitch(hz_from, hz_to, seconds);
  for (size_t i = 0; i < s.size(); ++i) {
    const float hz = pitch.Next();
    s[i] = osc.Sine(hz) * (1.f - square) + soften.Low(sq.Pulse(hz)) * square * 0.6f;
  }
  FadeEdges(s, 0.004, 0.01);
  return s;
}

}  // namespace

std::vector<float> RifleShot() {
  return Gunshot({.seed = 11,
                  .seconds = 0.55,
                  .crack_hp = 2500,
                  .crack_decay = 0.004f,
                  .body_from = 7000,
                  .body_to = 500,
                  .body_decay = 0.035f,
                  .thump_from = 170,
                  .thump_to = 48,
                  .thump_decay = 0.06f,
                  .tail_cutoff = 900,
                  .tail_decay = 0.16f,
                  .tail_gain = 0.35f,
                  .drive = 2.2f});
}

std::vector<float> PistolShot() {
  return Gunshot({.seed = 12,
                  .seconds = 0.38,
                  .crack_hp = 3200,
                  .crack_decay = 0.003f,
                  .body_from = 8000,
                  .body_to = 900,
                  .body_decay = 0.022f,
                  .thump_from = 240,
                  .thump_to = 80,
                  .thump_decay = 0.04f,
                  .tail_cutoff = 1200,
                  .tail_decay = 0.09f,
                  .tail_gain = 0.3f,
                  .drive = 2.f});
}

std::vector<float> SniperShot() {
  std::vector<float> s = Gunshot({.seed = 13,
                                  .seconds = 1.7,
                                  .crack_hp = 2000,
                                  .crack_decay = 0.006f,
                                  .body_from = 9000,
                                  .body_to = 350,
                                  .body_decay = 0.05f,
                                  .thump_from = 130,
                                  .thump_to = 34,
                                  .thump_decay = 0.12f,
                                  .tail_cutoff = 600,
                                  .tail_decay = 0.45f,
                                  .tail_gain = 0.4f,
                                  .drive = 2.6f});
  Echo(s, 0.23, 0.42, 0.5f);  // the report coming back off the far hills
  FadeEdges(s, 0.0, 0.2);
  Normalize(s, 0.95f);
  return s;
}

std::vector<float> ShotgunShot() {
  return Gunshot({.seed = 14,
                  .seconds = 0.85,
                  .crack_hp = 1800,
                  .crack_decay = 0.005f,
                  .body_from = 4500,
                  .body_to = 280,
                  .body_decay = 0.065f,
                  .thump_from = 110,
                  .thump_to = 38,
                  .thump_decay = 0.1f,
                  .tail_cutoff = 700,
                  .tail_decay = 0.25f,
                  .tail_gain = 0.45f,
                  .drive = 2.8f});
}

std::vector<float> EmptyClick() {
  std::vector<float> s(Frames(0.1));
  MixAt(s, Tick(21, 2900, 0.008f, {1.f, 1.73f, 2.41f}), 0);
  MixAt(s, Tick(22, 2300, 0.006f, {1.f, 1.61f}), Frames(0.011), 0.5f);
  s.resize(Frames(0.1));
  Normalize(s, 0.7f);
  return s;
}

std::vector<float> Reload() {
  std::vector<float> s(Frames(1.15));
  Rng rng(31);
  // Magazine catch, magazine sliding out, magazine seated, bolt back, bolt forward.
  MixAt(s, Tick(32, 2600, 0.012f, {1.f, 1.58f, 2.7f}), Frames(0.04), 0.6f);
  {
    Svf band(1500, 1.5f);
    const size_t from = Frames(0.09), n = Frames(0.22);
    for (size_t i = 0; i < n; ++i) {
      const float u = static_cast<float>(i) / n;
      const float hump = std::sin(kPi * u);
      s[from + i] += band.Band(rng.Bipolar()) * hump * hump * 0.5f;
    }
  }
  MixAt(s, Tick(33, 900, 0.03f, {1.f, 2.3f}, 0.9f), Frames(0.52), 0.9f);
  MixAt(s, Tick(34, 3100, 0.01f, {1.f, 1.44f, 2.2f}), Frames(0.53), 0.7f);
  MixAt(s, Tick(35, 2000, 0.012f, {1.f, 1.9f, 2.6f}), Frames(0.8), 0.7f);
  MixAt(s, Tick(36, 1400, 0.025f, {1.f, 1.52f, 2.9f, 3.7f}, 1.f), Frames(0.93), 1.f);
  s.resize(Frames(1.15));
  FadeEdges(s, 0.0, 0.02);
  Normalize(s, 0.8f);
  return s;
}

std::vector<float> ButtonClick() {
  std::vector<float> s = Tick(41, 1700, 0.006f, {1.f, 0.52f}, 0.3f);
  s.resize(Frames(0.06), 0.f);
  FadeEdges(s, 0.0, 0.005);
  Normalize(s, 0.6f);
  return s;
}

std::vector<float> Explosion() {
  std::vector<float> s(Frames(2.4));
  Rng rng(51);
  Svf body(3000, 0.8f);
  OnePole rumble_lp(110);
  OnePole rumble_lp2(110);
  OnePole crackle_hp(2500);
  Osc sub;
  Sweep body_hz(3500, 140, 1.6), sub_hz(60, 28, 0.8);
  Decay blast_env(0.004f, 0.45f), rumble_env(0.02f, 0.9f), boom_env(0.003f, 0.35f);
  Decay debris_env(0.05f, 0.5f), crack_env(0.0005f, 0.012f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float n = rng.Bipolar();
    const float cutoff = body_hz.Next();
    if (i % 16 == 0) body.Set(cutoff, 0.8f);
    const float blast = body.Low(n) * blast_env.Next();
    const float rumble = rumble_lp2.Low(rumble_lp.Low(n)) * rumble_env.Next() * 14.f;
    const float boom = sub.Sine(sub_hz.Next()) * boom_env.Next();
    // Debris: sparse clicks that thin out as the blast dies away.
    const float chance = 0.02f * debris_env.Next();
    const float spark = rng.Unit() < chance ? rng.Bipolar() * 2.f : 0.f;
    const float crackle = crackle_hp.High(spark) * 0.5f;
    const float crack = n * crack_env.Next();
    s[i] = Saturate((blast + rumble + boom + crackle + crack) * 1.8f);
  }
  FadeEdges(s, 0.0, 0.3);
  Normalize(s, 0.95f);
  return s;
}

std::vector<float> CageHit() {
  std::vector<float> s(Frames(1.1));
  Rng rng(61);
  constexpr float kRatios[] = {1.f, 1.47f, 2.09f, 2.56f, 3.18f, 4.12f, 5.33f, 6.8f};
  Osc partials[8];
  Osc beats[8];  // each partial doubled slightly off pitch, so the bars shimmer
  float detune[8];
  std::vector<Decay> envs;
  for (int k = 0; k < 8; ++k) {
    partials[k] = Osc(rng.Unit());
    beats[k] = Osc(rng.Unit());
    detune[k] = 1.f + rng.Range(0.002f, 0.008f);
    envs.emplace_back(0.0005f, 0.5f / (1.f + 0.5f * k));
  }
  Svf hit_band(2200, 1.f);
  Decay hit_env(0.0002f, 0.01f);
  constexpr float kBase = 310.f;
  for (size_t i = 0; i < s.size(); ++i) {
    float v = hit_band.Band(rng.Bipolar()) * hit_env.Next() * 1.5f;
    for (int k = 0; k < 8; ++k) {
      const float hz = kBase * kRatios[k];
      const float env = envs[k].Next() * 0.5f / (1.f + 0.3f * k);
      v += (partials[k].Sine(hz) + beats[k].Sine(hz * detune[k])) * env;
    }
    s[i] = v;
  }
  FadeEdges(s, 0.0, 0.05);
  Normalize(s, 0.9f);
  return s;
}

std::vector<float> HeadShotDing() {
  std::vector<float> s(Frames(0.9));
  constexpr float kRatios[] = {1.f, 2.f, 2.76f, 5.4f, 8.93f};
  constexpr float kDecays[] = {0.45f, 0.3f, 0.2f, 0.08f, 0.04f};
  constexpr float kGains[] = {1.f, 0.5f, 0.45f, 0.25f, 0.15f};
  Osc partials[5];
  std::vector<Decay> envs;
  for (float d : kDecays) envs.emplace_back(0.001f, d);
  constexpr float kBase = 1568.f;  // G6: bright enough to cut through gunfire
  for (size_t i = 0; i < s.size(); ++i) {
    float v = 0.f;
    for (int k = 0; k < 5; ++k)
      v += partials[k].Sine(kBase * kRatios[k]) * envs[k].Next() * kGains[k];
    s[i] = v;
  }
  FadeEdges(s, 0.0, 0.05);
  Normalize(s, 0.85f);
  return s;
}

std::vector<float> BombPlanted() {
  std::vector<float> s(Frames(1.4));
  for (int k = 0; k < 3; ++k) MixAt(s, Beep(1950, 1950, 0.09, 0.7f), Frames(0.25 * k));
  MixAt(s, Beep(980, 960, 0.45, 0.5f), Frames(0.85), 0.9f);  // armed
  s.resize(Frames(1.4));
  Normalize(s, 0.8f);
  return s;
}

std::vector<float> BombDefused() {
  std::vector<float> s(Frames(1.3));
  MixAt(s, Beep(1950, 1950, 0.07, 0.7f), 0);
  MixAt(s, Beep(1950, 1950, 0.07, 0.7f), Frames(0.14));
  MixAt(s, Beep(700, 1500, 0.16, 0.3f), Frames(0.34));        // relay clicking open
  MixAt(s, Beep(1400, 160, 0.75, 0.2f), Frames(0.52), 0.8f);  // powering down
  s.resize(Frames(1.3));
  Normalize(s, 0.8f);
  return s;
}

std::vector<float> CoinCount() {
  // Half a second holding six evenly spaced coins, mixed with wrap-around so the loop is seamless.
  std::vector<float> s(Frames(0.5), 0.f);
  const size_t step = s.size() / 6;
  for (int k = 0; k < 6; ++k) {
    MixWrapped(s, Tick(71 + k, k % 2 ? 2637.f : 2349.f, 0.04f, {1.f, 1.5f, 2.71f}, 0.2f), step * k);
  }
  Normalize(s, 0.6f);
  return s;
}

std::vector<float> Whistle(int variant) {
  struct Segment {
    double at, seconds;
    float from, to;
    float trill;
  };
  std::vector<Segment> segments;
  switch (variant) {
    case 0:
      segments = {{0.0, 0.7, 1000, 2200, 0}};
      break;  // rising call
    case 1:
      segments = {{0.0, 0.8, 2400, 1100, 0}};
      break;  // falling call
    case 2:
      segments = {{0.0, 0.32, 900, 2300, 0}, {0.42, 0.6, 1000, 800, 0}};
      break;  // up, down
    case 3:
      segments = {{0.0, 0.18, 2100, 1950, 0}, {0.3, 0.18, 2100, 1950, 0}};
      break;  // two blasts
    default:
      segments = {{0.0, 0.85, 2300, 2250, 28.f}};
      break;  // trill
  }
  const double total = segments.back().at + segments.back().seconds + 0.05;
  std::vector<float> s(Frames(total), 0.f);
  Rng rng(80 + variant);
  for (const Segment& seg : segments) {
    std::vector<float> part(Frames(seg.seconds));
    Osc tone, vibrato, trill;
    Svf breath(seg.from, 4.f);
    for (size_t i = 0; i < part.size(); ++i) {
      const float u = static_cast<float>(i) / part.size();
      // Variant 2's second part rises then falls back: a wolf whistle.
      float hz = variant == 2 && seg.at > 0 ? (u < 0.35f ? Glide(1000, 2000, u / 0.35f)
                                                         : Glide(2000, seg.to, (u - 0.35f) / 0.65f))
                                            : Glide(seg.from, seg.to, u);
      hz *= 1.f + 0.012f * vibrato.Sine(5.5f);
      float amp = std::min(1.f, std::min(u * 20.f, (1.f - u) * 12.f));
      if (seg.trill > 0) {
        const float w = trill.Sine(seg.trill);
        hz *= 1.f + 0.04f * w;
        amp *= 0.65f + 0.35f * w;
      }
      if (i % 32 == 0) breath.Set(hz, 4.f);
      const float air = breath.Band(rng.Bipolar()) * 0.15f;
      part[i] = (tone.Sine(hz) + air) * amp;
    }
    MixAt(s, part, Frames(seg.at));
  }
  Normalize(s, 0.8f);
  return s;
}

}  // namespace rl::audio::synth

// ---- Movement, handling and impacts ----

namespace rl::audio::synth {
namespace {

/// A low body thud: a sine falling in pitch under a burst of dark noise (a boot, a body, a box).
std::vector<float> Thud(std::uint64_t seed, float hz_from, float hz_to, float decay,
                        float noise_cutoff) {
  std::vector<float> s(Frames(decay * 6.0 + 0.01));
  Rng rng(seed);
  Osc osc;
  OnePole dark(noise_cutoff), dark2(noise_cutoff);
  Sweep pitch(hz_from, hz_to, decay * 2.0);
  Decay body(0.002f, decay), grit(0.001f, decay * 0.7f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float noise = dark2.Low(dark.Low(rng.Bipolar())) * 3.f;
    s[i] = osc.Sine(pitch.Next()) * body.Next() + noise * grit.Next();
  }
  return s;
}

/// Grit underfoot: a band of noise broken into sparse grains, fading over `decay` seconds.
std::vector<float> Crunch(std::uint64_t seed, float centre_hz, float decay, float density) {
  std::vector<float> s(Frames(decay * 5.0));
  Rng rng(seed);
  Svf band(centre_hz, 0.9f);
  Decay env(0.004f, decay);
  float grain = 0.f;
  for (size_t i = 0; i < s.size(); ++i) {
    // Each grain is a tiny noise burst that dies in about a millisecond.
    if (rng.Unit() < density) grain = rng.Range(0.4f, 1.f);
    grain *= 0.985f;
    s[i] = band.Band(rng.Bipolar()) * grain * env.Next();
  }
  return s;
}

/// Cloth or air moving: band noise whose centre sweeps and whose level swells and falls.
std::vector<float> Swish(std::uint64_t seed, float from_hz, float to_hz, double seconds) {
  std::vector<float> s(Frames(seconds));
  Rng rng(seed);
  Svf band(from_hz, 1.4f);
  Sweep centre(from_hz, to_hz, seconds);
  for (size_t i = 0; i < s.size(); ++i) {
    const float u = static_cast<float>(i) / s.size();
    const float hz = centre.Next();
    if (i % 32 == 0) band.Set(hz, 1.4f);
    const float swell = std::sin(kPi * u);
    s[i] = band.Band(rng.Bipolar()) * swell * swell;
  }
  return s;
}

}  // namespace

std::vector<float> Footstep(int variant) {
  // Heel, then the roll onto the toe grinding the gravel; each variant its own weight and timing.
  const float weight = 1.f - 0.08f * (variant % 3);
  std::vector<float> s(Frames(0.3));
  MixAt(s, Thud(900 + variant, 95.f * weight, 55.f, 0.022f, 700.f), 0, 0.9f);
  MixAt(s, Crunch(910 + variant, 2600.f + 300.f * variant, 0.035f, 0.08f), Frames(0.004), 0.9f);
  const double toe = 0.07 + 0.012 * variant;
  MixAt(s, Thud(920 + variant, 130.f, 80.f, 0.012f, 1200.f), Frames(toe), 0.35f);
  MixAt(s, Crunch(930 + variant, 3400.f - 200.f * variant, 0.05f, 0.05f), Frames(toe), 0.7f);
  s.resize(Frames(0.3));
  FadeEdges(s, 0.0, 0.03);
  Normalize(s, 0.7f);
  return s;
}

std::vector<float> Land() {
  // Both boots hitting the ground at once and the kit on the body rattling.
  std::vector<float> s(Frames(0.5));
  MixAt(s, Thud(941, 80.f, 38.f, 0.07f, 450.f), 0, 1.f);
  MixAt(s, Crunch(942, 2200.f, 0.07f, 0.12f), 0, 0.8f);
  MixAt(s, Tick(943, 1900, 0.01f, {1.f, 1.62f, 2.5f}, 0.5f), Frames(0.03), 0.3f);
  MixAt(s, Tick(944, 2500, 0.008f, {1.f, 1.8f}, 0.5f), Frames(0.075), 0.22f);
  s.resize(Frames(0.5));
  FadeEdges(s, 0.0, 0.05);
  Normalize(s, 0.85f);
  return s;
}

std::vector<float> WeaponSwitch() {
  // The weapon swung up from the sling, then its sling swivel and the safety catch.
  std::vector<float> s(Frames(0.45));
  MixAt(s, Swish(951, 700.f, 2600.f, 0.2), 0, 0.6f);
  MixAt(s, Tick(952, 2100, 0.012f, {1.f, 1.57f, 2.8f}), Frames(0.2), 0.8f);
  MixAt(s, Tick(953, 3300, 0.008f, {1.f, 1.41f, 2.3f}, 0.8f), Frames(0.3), 0.9f);
  s.resize(Frames(0.45));
  FadeEdges(s, 0.005, 0.03);
  Normalize(s, 0.7f);
  return s;
}

std::vector<float> GrenadePin() {
  // The pin drawn out with a scrape and a ring, then the spoon flying off with a higher ping.
  std::vector<float> s(Frames(0.7));
  MixAt(s, Crunch(961, 4200.f, 0.02f, 0.3f), 0, 0.5f);
  MixAt(s, Tick(962, 3100, 0.09f, {1.f, 2.76f, 5.4f}, 0.4f), Frames(0.03), 0.6f);
  MixAt(s, Swish(963, 1500.f, 3500.f, 0.12), Frames(0.3), 0.3f);
  MixAt(s, Tick(964, 4300, 0.06f, {1.f, 2.3f, 3.9f}, 0.5f), Frames(0.34), 0.55f);
  s.resize(Frames(0.7));
  FadeEdges(s, 0.0, 0.05);
  Normalize(s, 0.7f);
  return s;
}

std::vector<float> GrenadeBounce() {
  // A heavy iron body knocking against the ground: dull, short, barely ringing.
  std::vector<float> s(Frames(0.28));
  MixAt(s, Thud(971, 180.f, 120.f, 0.02f, 900.f), 0, 0.8f);
  MixAt(s, Tick(972, 1150, 0.025f, {1.f, 2.41f, 3.93f}, 0.9f), 0, 0.7f);
  s.resize(Frames(0.28));
  FadeEdges(s, 0.0, 0.03);
  Normalize(s, 0.7f);
  return s;
}

std::vector<float> BulletImpact(int variant) {
  std::vector<float> s;
  switch (variant) {
    case 0: {  // into earth: a dull thwack and clods falling back
      s.assign(Frames(0.35), 0.f);
      MixAt(s, Thud(981, 260.f, 90.f, 0.015f, 1500.f), 0, 1.f);
      MixAt(s, Crunch(982, 1800.f, 0.06f, 0.05f), Frames(0.01), 0.8f);
      break;
    }
    case 1: {  // off steel: a sharp tick and the whine of the ricochet
      s.assign(Frames(0.6), 0.f);
      MixAt(s, Tick(983, 2700, 0.02f, {1.f, 1.73f, 2.9f, 4.1f}, 1.f), 0, 0.8f);
      std::vector<float> whine = Beep(3600, 1700, 0.42);
      Decay fade(0.0f, 0.2f);
      for (float& v : whine) v *= fade.Next();
      MixAt(s, whine, Frames(0.015), 0.45f);
      break;
    }
    default: {  // into concrete: a bright crack and a spray of grit
      s.assign(Frames(0.4), 0.f);
      Rng rng(984);
      OnePole hp(3000);
      Decay env(0.0002f, 0.006f);
      std::vector<float> crack(Frames(0.05));
      for (float& v : crack) v = hp.High(rng.Bipolar()) * env.Next() * 2.f;
      MixAt(s, crack, 0, 1.f);
      MixAt(s, Crunch(985, 3800.f, 0.07f, 0.1f), Frames(0.006), 0.9f);
      break;
    }
  }
  FadeEdges(s, 0.0, 0.04);
  Normalize(s, 0.85f);
  return s;
}

std::vector<float> Pickup() {
  // Rounds rattling in their box, then a short bright chirp that says it was taken.
  std::vector<float> s(Frames(0.45));
  for (int k = 0; k < 3; ++k) {
    MixAt(s, Tick(991 + k, 2300.f + 400.f * k, 0.01f, {1.f, 1.66f, 2.35f}, 0.7f), Frames(0.03 * k),
          0.7f - 0.12f * k);
  }
  MixAt(s, Beep(1320, 1760, 0.09), Frames(0.15), 0.5f);
  MixAt(s, Beep(1760, 1760, 0.12), Frames(0.25), 0.45f);
  s.resize(Frames(0.45));
  Normalize(s, 0.7f);
  return s;
}

std::vector<float> Medikit() {
  // The pouch's hook-and-loop strap torn open, then a soft rising chime as health returns.
  std::vector<float> s(Frames(0.8));
  {
    Rng rng(995);
    Svf band(2600, 0.8f);
    Osc rip;
    const size_t n = Frames(0.3);
    for (size_t i = 0; i < n; ++i) {
      const float u = static_cast<float>(i) / n;
      const float teeth = 0.5f + 0.5f * rip.Sine(70.f + 40.f * u);  // the strap's hooks letting go
      s[i] = band.Band(rng.Bipolar()) * teeth * teeth * std::sin(kPi * u) * 1.2f;
    }
  }
  MixAt(s, Beep(660, 660, 0.15), Frames(0.36), 0.35f);
  MixAt(s, Beep(990, 990, 0.3), Frames(0.46), 0.35f);
  s.resize(Frames(0.8));
  FadeEdges(s, 0.0, 0.05);
  Normalize(s, 0.7f);
  return s;
}

std::vector<float> ScopeZoom() {
  // The scope's ring turned: a detent click and a short whir of the lens moving.
  std::vector<float> s(Frames(0.3));
  MixAt(s, Tick(1001, 2900, 0.006f, {1.f, 1.5f}), 0, 0.7f);
  {
    Osc motor;
    Svf lp(1400, 0.8f);
    Sweep hz(190, 240, 0.16);
    const size_t from = Frames(0.03), n = Frames(0.16);
    for (size_t i = 0; i < n; ++i) {
      const float u = static_cast<float>(i) / n;
      s[from + i] += lp.Low(motor.Saw(hz.Next())) * std::sin(kPi * u) * 0.35f;
    }
  }
  MixAt(s, Tick(1002, 3300, 0.005f, {1.f, 1.7f}), Frames(0.21), 0.5f);
  s.resize(Frames(0.3));
  FadeEdges(s, 0.0, 0.02);
  Normalize(s, 0.6f);
  return s;
}

std::vector<float> EnemyShot() {
  // A rifle fired some way off: less crack, a darker blast and more of the valley answering.
  std::vector<float> s = Gunshot({.seed = 15,
                                  .seconds = 0.9,
                                  .crack_hp = 3000,
                                  .crack_decay = 0.002f,
                                  .body_from = 3200,
                                  .body_to = 380,
                                  .body_decay = 0.03f,
                                  .thump_from = 140,
                                  .thump_to = 50,
                                  .thump_decay = 0.05f,
                                  .tail_cutoff = 650,
                                  .tail_decay = 0.28f,
                                  .tail_gain = 0.6f,
                                  .drive = 1.8f});
  Echo(s, 0.17, 0.3, 0.35f);
  FadeEdges(s, 0.0, 0.1);
  Normalize(s, 0.9f);
  return s;
}

}  // namespace rl::audio::synth
