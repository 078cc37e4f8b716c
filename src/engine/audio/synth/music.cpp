// Jingles and the three music loops: a handful of simple instruments played from note tables.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "engine/audio/synth/dsp.h"
#include "engine/audio/synth/generators.h"

namespace rl::audio::synth {
namespace {

// ---- Instruments: each returns one note, release included. ----

/// A plucked string (Karplus-Strong with a fractional delay, so chords stay in tune).
std::vector<float> Pluck(float hz, double seconds, float bright, std::uint64_t seed) {
  std::vector<float> s(Frames(seconds), 0.f);
  const double delay = kRate / static_cast<double>(hz) - 0.5;  // the averager adds half a frame
  const size_t whole = static_cast<size_t>(delay);
  const float frac = static_cast<float>(delay - whole);
  const size_t seed_frames = std::min(s.size(), whole + 2);
  Rng rng(seed);
  OnePole tone(1000.f + 6000.f * bright);
  float mean = 0.f;
  for (size_t i = 0; i < seed_frames; ++i) mean += s[i] = tone.Low(rng.Bipolar());
  mean /= std::max<size_t>(1, seed_frames);
  for (size_t i = 0; i < seed_frames; ++i) s[i] -= mean;  // no offset for the loop to keep
  const float decay = std::pow(0.001f, 1.f / (hz * static_cast<float>(seconds)));
  for (size_t i = seed_frames; i < s.size(); ++i) {
    const float a = s[i - whole] * (1.f - frac) + s[i - whole - 1] * frac;
    const float b = s[i - whole - 1] * (1.f - frac) + s[i - whole - 2] * frac;
    s[i] = decay * 0.5f * (a + b);
  }
  FadeEdges(s, 0.0, 0.03);
  return s;
}

/// A glassy bell by frequency modulation; the brightness dies away faster than the tone.
std::vector<float> Bell(float hz, double seconds) {
  std::vector<float> s(Frames(seconds));
  Osc carrier, modulator;
  Decay index(0.f, 0.25f), amp(0.002f, static_cast<float>(seconds) * 0.35f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float m = modulator.Sine(hz * 3.5f) * 1.8f * index.Next();
    s[i] = SinTurns(carrier.Advance(hz) + m / (2.f * kPi)) * amp.Next();
  }
  FadeEdges(s, 0.0, 0.02);
  return s;
}

/// Linear rise over `attack` seconds, hold until `hold` seconds, linear fall over `release`.
class Gate {
 public:
  Gate(double attack, double hold, double release)
      : rise_(1.f / std::max(1.f, static_cast<float>(attack * kRate))),
        fall_(1.f / std::max(1.f, static_cast<float>(release * kRate))),
        hold_frames_(static_cast<long>(hold * kRate)) {}
  float Next() {
    const float v = v_;
    if (frame_++ < hold_frames_) {
      v_ = std::min(1.f, v_ + rise_);
    } else {
      v_ = std::max(0.f, v_ - fall_);
    }
    return v;
  }

 private:
  float rise_, fall_;
  long hold_frames_;
  long frame_ = 0;
  float v_ = 0.f;
};

/// A chord of two detuned saws per note through one low-pass, slow to rise and to fall.
/// Pads are dark (cut off below 2 kHz), so they are rendered at half the rate, with every pitch
/// and time scaled to match, and then stretched: half the work for the same sound.
std::vector<float> Pad(const std::vector<float>& hz, double seconds, float cutoff,
                       float attack = 0.25f) {
  const double release = 0.6;
  std::vector<float> half(Frames(seconds + release) / 2 + 2);
  std::vector<Osc> low, high;
  for (size_t k = 0; k < hz.size(); ++k) {
    low.emplace_back(0.11 * k);
    high.emplace_back(0.37 + 0.23 * k);
  }
  Svf lp(cutoff * 2.f, 0.7f);
  Gate env(attack / 2.0, seconds / 2.0, release / 2.0);
  for (float& out : half) {
    float v = 0.f;
    for (size_t k = 0; k < hz.size(); ++k) {
      v += low[k].Saw(hz[k] * 2.f * 0.997f) + high[k].Saw(hz[k] * 2.f * 1.003f);
    }
    out = lp.Low(v) * env.Next() * 0.5f;
  }
  std::vector<float> s(Frames(seconds + release));
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] = i % 2 == 0 ? half[i / 2] : 0.5f * (half[i / 2] + half[i / 2 + 1]);
  }
  return s;
}

/// Brassy saws (one per chord note) whose shared filter opens at the attack; vibrato creeps in
/// on long notes.
std::vector<float> Brass(const std::vector<float>& hz, double seconds, float vibrato = 0.006f) {
  const double release = 0.15;
  std::vector<float> s(Frames(seconds + release));
  std::vector<Osc> saws(hz.size());
  Osc lfo;
  Svf lp(1000, 0.9f);
  Gate env(0.03, seconds, release);
  Decay blare(0.04f, 0.3f);
  const float vibrato_step = vibrato / (0.4f * kRate);
  float depth = 0.f;
  for (size_t i = 0; i < s.size(); ++i) {
    const float e = env.Next();
    const float b = blare.Next();
    if (i % 16 == 0) lp.Set(350.f + 2600.f * b * e + 700.f * e, 0.9f);
    depth = std::min(vibrato, depth + vibrato_step);
    const float vib = 1.f + depth * lfo.Sine(5.2f);
    float v = 0.f;
    for (size_t k = 0; k < hz.size(); ++k) v += saws[k].Saw(hz[k] * vib);
    s[i] = lp.Low(v) * e;
  }
  return s;
}
std::vector<float> Brass(float hz, double seconds, float vibrato = 0.006f) {
  return Brass(std::vector<float>{hz}, seconds, vibrato);
}

/// Hz of each MIDI note, `shift` semitones up.
std::vector<float> ChordHz(const int* notes, int count, int shift = 0) {
  std::vector<float> hz;
  for (int k = 0; k < count; ++k) hz.push_back(NoteHz(static_cast<float>(notes[k] + shift)));
  return hz;
}

/// A square lead with a little vibrato.
std::vector<float> Lead(float hz, double seconds) {
  const double release = 0.08;
  std::vector<float> s(Frames(seconds + release));
  Osc sq, lfo;
  OnePole soften(3200);
  Gate env(0.01, seconds, release);
  Gate vibrato(0.3, seconds + release, 0.0);
  for (size_t i = 0; i < s.size(); ++i) {
    const float vib = 1.f + 0.005f * vibrato.Next() * lfo.Sine(5.5f);
    s[i] = soften.Low(sq.Pulse(hz * vib, 0.25f)) * env.Next() * 0.6f;
  }
  return s;
}

/// A round synth bass: saw plus a sine an octave down, the filter closing after each attack.
std::vector<float> Bass(float hz, double seconds) {
  const double release = 0.04;
  std::vector<float> s(Frames(seconds + release));
  Osc saw, sub;
  Svf lp(600, 1.1f);
  Gate env(0.005, seconds, release);
  Decay pluck(0.003f, 0.09f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float p = pluck.Next();
    // Once the pluck has died away the filter stays put, so it need not be tuned again.
    if (i % 16 == 0 && p > 1e-3f) lp.Set(220.f + 1200.f * p, 1.1f);
    s[i] = (lp.Low(saw.Saw(hz)) + 0.6f * sub.Sine(hz * 0.5f)) * env.Next();
  }
  return s;
}

std::vector<float> Kick() {
  std::vector<float> s(Frames(0.45));
  Osc osc;
  Rng rng(701);
  Sweep hz(150, 45, 0.12);
  Decay body(0.001f, 0.22f), click(0.f, 0.002f);
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] = Saturate(1.5f * osc.Sine(hz.Next()) * body.Next()) + rng.Bipolar() * click.Next() * 0.3f;
  }
  FadeEdges(s, 0.0, 0.02);
  return s;
}

std::vector<float> Snare(std::uint64_t seed) {
  std::vector<float> s(Frames(0.3));
  Osc body;
  Rng rng(seed);
  Svf band(2000, 0.6f);
  Sweep hz(230, 180, 0.05);
  Decay rattle(0.001f, 0.11f), drum(0.001f, 0.05f);
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] =
        band.Band(rng.Bipolar()) * rattle.Next() * 1.2f + body.Sine(hz.Next()) * drum.Next() * 0.6f;
  }
  FadeEdges(s, 0.0, 0.02);
  return s;
}

std::vector<float> Hat(double decay, std::uint64_t seed) {
  std::vector<float> s(Frames(decay * 6));
  Rng rng(seed);
  Svf hp(7500, 0.8f);
  Decay env(0.0005f, static_cast<float>(decay));
  for (size_t i = 0; i < s.size(); ++i) s[i] = hp.High(rng.Bipolar()) * env.Next();
  FadeEdges(s, 0.0, 0.01);
  return s;
}

std::vector<float> Crash(std::uint64_t seed) {
  std::vector<float> s(Frames(2.0));
  Rng rng(seed);
  Svf hp(3500, 0.6f);
  Svf band(6500, 1.2f);
  Decay env(0.002f, 0.6f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float n = rng.Bipolar();
    s[i] = (hp.High(n) * 0.6f + band.Band(n)) * env.Next();
  }
  FadeEdges(s, 0.0, 0.2);
  return s;
}

/// A timpani-like drum: a low sine, a touch of pitch drop, and a felt thud.
std::vector<float> Timpani(float hz) {
  std::vector<float> s(Frames(1.4));
  Osc osc, over;
  Rng rng(709);
  OnePole thud(300);
  Decay bend(0.f, 0.05f), tone(0.003f, 0.45f), felt(0.001f, 0.03f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float f = hz * (1.f + 0.06f * bend.Next());
    s[i] = (osc.Sine(f) + 0.35f * over.Sine(f * 1.5f)) * tone.Next() +
           thud.Low(rng.Bipolar()) * felt.Next() * 3.f;
  }
  FadeEdges(s, 0.0, 0.1);
  return s;
}

// ---- Arranging ----

/// A loop of whole beats that notes are dropped into; tails wrap round to the start.
class Loop {
 public:
  Loop(double bpm, int beats)
      : beat_seconds_(60.0 / bpm), buffer_(Frames(beats * 60.0 / bpm), 0.f) {}
  double beat() const { return beat_seconds_; }
  void Add(const std::vector<float>& note, double at_beat, float gain) {
    MixWrapped(buffer_, note, Frames(at_beat * beat_seconds_), gain);
  }
  std::vector<float> Finish(float peak) {
    Normalize(buffer_, peak);
    return std::move(buffer_);
  }

 private:
  double beat_seconds_;
  std::vector<float> buffer_;
};

/// Drums shared by the loops: `pattern` holds one character per step, the steps dividing a bar:
/// 'k' kick, 's' snare, 'h' hat, 'b' kick with hat, '.' rest.
void Drums(Loop& loop, int bars, const char* pattern, float gain) {
  const std::vector<float> kick = Kick(), snare = Snare(711), hat = Hat(0.03, 713);
  const int steps = static_cast<int>(std::strlen(pattern));
  for (int bar = 0; bar < bars; ++bar) {
    for (int k = 0; k < steps; ++k) {
      const double at = bar * 4 + k * 4.0 / steps;
      switch (pattern[k]) {
        case 'k':
          loop.Add(kick, at, gain);
          break;
        case 's':
          loop.Add(snare, at, gain * 0.7f);
          break;
        case 'h':
          loop.Add(hat, at, gain * 0.25f);
          break;
        case 'b':
          loop.Add(kick, at, gain);
          loop.Add(hat, at, gain * 0.25f);
          break;
        default:
          break;
      }
    }
  }
}

/// Notes already rendered for one piece: a loop plays the same few notes over and over, and
/// rendering each once keeps start-up fast.
class NoteCache {
 public:
  /// The note made by `make` for this instrument, pitch and length, made on first use.
  template <class Make>
  const std::vector<float>& Get(char instrument, int midi, double seconds, Make make) {
    const Key key{instrument, midi, static_cast<long>(seconds * 1000.0)};
    auto it = notes_.find(key);
    if (it == notes_.end())
      it = notes_.emplace(key, make(NoteHz(static_cast<float>(midi)), seconds)).first;
    return it->second;
  }
  /// The same for a chord, keyed by its three notes.
  template <class Make>
  const std::vector<float>& Chord(char instrument, const int (&notes)[3], int shift, double seconds,
                                  Make make) {
    const Key key{instrument, (notes[0] * 128 + notes[1]) * 128 + notes[2] + shift * 2097152,
                  static_cast<long>(seconds * 1000.0)};
    auto it = notes_.find(key);
    if (it == notes_.end()) it = notes_.emplace(key, make(ChordHz(notes, 3, shift), seconds)).first;
    return it->second;
  }

 private:
  using Key = std::tuple<char, int, long>;
  std::map<Key, std::vector<float>> notes_;
};

struct Chord {
  int bass;
  int notes[3];
};

}  // namespace

std::vector<float> MenuMusic() {
  // A minor, 96 beats a minute, four bars: about ten seconds.
  constexpr Chord kChords[] = {
      {45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}};
  constexpr int kArp[] = {0, 1, 2, 1, 0, 2, 1, 2};  // chord tones, an octave up, per eighth
  Loop loop(96, 16);
  NoteCache notes;
  auto pad = [](const std::vector<float>& hz, double sec) { return Pad(hz, sec, 1300.f); };
  auto pluck = [](float hz, double sec) {
    return Pluck(hz, sec, 0.5f, static_cast<std::uint64_t>(hz));
  };
  const double bar = 4 * loop.beat();
  for (int b = 0; b < 4; ++b) {
    const Chord& c = kChords[b];
    loop.Add(notes.Chord('p', c.notes, 0, bar - 0.1, pad), b * 4, 0.22f);
    for (int k = 0; k < 8; ++k) {
      loop.Add(notes.Get('k', c.notes[kArp[k]] + 12, 0.9, pluck), b * 4 + k * 0.5, 0.35f);
    }
    loop.Add(notes.Get('b', c.bass, 1.4 * loop.beat(), Bass), b * 4, 0.45f);
    loop.Add(notes.Get('b', c.bass, 0.4 * loop.beat(), Bass), b * 4 + 1.5, 0.35f);
    loop.Add(notes.Get('b', c.bass, 1.8 * loop.beat(), Bass), b * 4 + 2, 0.4f);
  }
  Drums(loop, 4, "k.hhs.hhk.hhs.hh", 0.5f);
  return loop.Finish(0.7f);
}

std::vector<float> LevelMusic() {
  // D minor, 120 beats a minute, eight bars: sixteen seconds of driving bass and stabs.
  constexpr Chord kChords[] = {{38, {50, 53, 57}}, {38, {50, 53, 57}}, {34, {50, 53, 58}},
                               {36, {48, 52, 55}}, {38, {50, 53, 57}}, {38, {50, 53, 57}},
                               {43, {50, 55, 58}}, {33, {49, 52, 57}}};
  Loop loop(120, 32);
  NoteCache notes;
  auto stab = [](const std::vector<float>& hz, double sec) { return Brass(hz, sec, 0.f); };
  auto pad = [](const std::vector<float>& hz, double sec) { return Pad(hz, sec, 1800.f); };
  const double eighth = loop.beat() / 2;
  for (int b = 0; b < 8; ++b) {
    const Chord& c = kChords[b];
    for (int k = 0; k < 8; ++k) {
      const int note = c.bass + (k % 4 == 3 ? 12 : 0);
      loop.Add(notes.Get('b', note, eighth * 0.8, Bass), b * 4 + k * 0.5, 0.42f);
    }
    loop.Add(notes.Chord('s', c.notes, 12, 0.25, stab), b * 4, 0.16f);
    loop.Add(notes.Chord('s', c.notes, 12, 0.12, stab), b * 4 + 2.5, 0.1f);
    if (b >= 4) {  // the second half lifts with a sustained pad above
      loop.Add(notes.Chord('p', c.notes, 12, 4 * loop.beat() - 0.1, pad), b * 4, 0.12f);
    }
  }
  Drums(loop, 8, "bhshbbsh", 0.55f);
  loop.Add(Crash(715), 0, 0.25f);
  loop.Add(Crash(716), 16, 0.2f);
  return loop.Finish(0.7f);
}

std::vector<float> LoadingMusic() {
  // E minor, 120 beats a minute, four bars: eight seconds, calm and expectant.
  constexpr Chord kChords[] = {
      {40, {52, 55, 59}}, {36, {52, 55, 60}}, {43, {50, 55, 59}}, {38, {50, 54, 57}}};
  Loop loop(120, 16);
  NoteCache notes;
  auto pad = [](const std::vector<float>& hz, double sec) { return Pad(hz, sec, 900.f, 0.8f); };
  const double bar = 4 * loop.beat();
  const std::vector<float> kick = Kick();
  for (int b = 0; b < 4; ++b) {
    const Chord& c = kChords[b];
    loop.Add(notes.Chord('p', c.notes, 0, bar, pad), b * 4, 0.22f);
    for (int k = 0; k < 4; ++k) {
      loop.Add(notes.Get('e', c.notes[(k + b) % 3] + 24, 1.2, Bell), b * 4 + k, 0.12f);
    }
    loop.Add(notes.Get('b', c.bass, 1.8 * loop.beat(), Bass), b * 4, 0.3f);
    loop.Add(notes.Get('b', c.bass, 1.8 * loop.beat(), Bass), b * 4 + 2, 0.25f);
    loop.Add(kick, b * 4, 0.35f);
    loop.Add(kick, b * 4 + 2.5, 0.2f);
  }
  return loop.Finish(0.65f);
}

std::vector<float> LevelCompleteJingle() {
  std::vector<float> s(Frames(3.0), 0.f);
  // Snare roll building into a rising C major fanfare and a held chord.
  const std::vector<float> snare = Snare(721);
  for (int k = 0; k < 10; ++k) MixAt(s, snare, Frames(k * 0.065), 0.15f + 0.03f * k);
  constexpr int kRise[] = {67, 72, 76};
  for (int k = 0; k < 3; ++k) MixAt(s, Brass(NoteHz(kRise[k]), 0.11), Frames(0.13 * k), 0.5f);
  MixAt(s, Brass(NoteHz(79), 0.22), Frames(0.39), 0.55f);
  const size_t chord_at = Frames(0.7);
  MixAt(s, Brass({NoteHz(60), NoteHz(64), NoteHz(67), NoteHz(72)}, 1.3, 0.008f), chord_at, 0.3f);
  MixAt(s, Lead(NoteHz(84), 1.2), chord_at, 0.3f);
  MixAt(s, Crash(722), chord_at, 0.18f);
  MixAt(s, Timpani(NoteHz(36)), chord_at, 0.6f);
  for (int k = 0; k < 4; ++k)
    MixAt(s, Bell(NoteHz(84 + 4 * (k % 2) + 3 * (k / 2)), 1.0), chord_at + Frames(0.12 * k), 0.15f);
  s.resize(Frames(3.0));
  FadeEdges(s, 0.0, 0.25);
  Normalize(s, 0.9f);
  return s;
}

std::vector<float> LevelFailedJingle() {
  std::vector<float> s(Frames(3.2), 0.f);
  // Falling C minor line over timpani, ending on a long, wavering G above a dark pad.
  constexpr int kFall[] = {72, 70, 68};
  for (int k = 0; k < 3; ++k) {
    MixAt(s, Brass(NoteHz(kFall[k]), 0.32), Frames(0.4 * k), 0.5f);
    MixAt(s, Timpani(NoteHz(36 - 2 * k)), Frames(0.4 * k), 0.4f);
  }
  const size_t last = Frames(1.2);
  MixAt(s, Brass(NoteHz(67), 1.4, 0.018f), last, 0.55f);
  MixAt(s, Pad({NoteHz(48), NoteHz(55), NoteHz(60), NoteHz(63)}, 1.4, 800.f, 0.1f), last, 0.25f);
  MixAt(s, Timpani(NoteHz(31)), last, 0.6f);
  s.resize(Frames(3.2));
  FadeEdges(s, 0.0, 0.3);
  Normalize(s, 0.9f);
  return s;
}

std::vector<float> EnemyWinsSting() {
  std::vector<float> s(Frames(2.8), 0.f);
  // A hit and a swelling diminished cluster in low brass.
  MixAt(s, Kick(), 0, 0.9f);
  MixAt(s, Timpani(NoteHz(26)), 0, 0.8f);
  MixAt(s, Crash(731), 0, 0.3f);
  MixAt(s, Brass({NoteHz(38), NoteHz(50), NoteHz(53), NoteHz(56)}, 1.9, 0.01f), Frames(0.05),
        0.32f);
  MixAt(s, Lead(NoteHz(74), 0.25), Frames(1.0), 0.15f);
  MixAt(s, Lead(NoteHz(73), 0.9), Frames(1.3), 0.18f);
  s.resize(Frames(2.8));
  FadeEdges(s, 0.001, 0.35);
  Normalize(s, 0.9f);
  return s;
}

}  // namespace rl::audio::synth

namespace rl::audio::synth {

std::vector<float> SplashSting() {
  // One low hit and a bright open fifth ringing out under the logo.
  std::vector<float> s(Frames(2.2), 0.f);
  MixAt(s, Kick(), 0, 0.8f);
  MixAt(s, Timpani(NoteHz(33)), 0, 0.7f);
  MixAt(s, Brass({NoteHz(45), NoteHz(52), NoteHz(57)}, 0.9, 0.004f), Frames(0.02), 0.35f);
  for (int k = 0; k < 3; ++k)
    MixAt(s, Bell(NoteHz(81 + 7 * (k % 2) + 12 * (k / 2)), 1.4), Frames(0.25 + 0.09 * k), 0.18f);
  s.resize(Frames(2.2));
  FadeEdges(s, 0.0, 0.3);
  Normalize(s, 0.9f);
  return s;
}

}  // namespace rl::audio::synth
