#pragma once
// A tiny formant voice: a buzzing glottal source shaped by three vowel resonances, with noise
// consonants. It says no words, only their shape, which is what shouts and radio chatter need.
#include <cstdint>
#include <vector>

namespace rl::audio::synth {

/// Consonants around a vowel; voiced ones (M, N, L, R, W) colour the vowel's start.
enum class Cons { kNone, kH, kS, kSh, kF, kT, kK, kP, kD, kG, kB, kM, kN, kL, kR, kW };

/// Vowels by their formant table row.
enum class V { kA, kE, kI, kO, kU, kAe, kUh, kEr };

/// One syllable: onset consonants, a vowel gliding from `vowel` to `vowel_end`, a coda.
struct Syllable {
  Cons onset = Cons::kNone;
  Cons onset2 = Cons::kNone;  // second onset, for clusters such as "st"
  V vowel = V::kA;
  V vowel_end = V::kA;
  float seconds = 0.2f;  // voiced length
  float pitch = 1.f;     // relative to the speaker's base, at the start and end of the vowel
  float pitch_end = 1.f;
  float loud = 1.f;
  Cons coda = Cons::kNone;
  float gap = 0.04f;  // silence after
};

/// Who is speaking.
struct Speaker {
  std::uint64_t seed = 1;
  float base_hz = 120.f;
  float formant_scale = 1.f;  // about 1.15 for a higher, smaller voice
  float breath = 0.05f;       // noise mixed into the source
  float bright = 1.f;         // tilt of the source: above 1 is a harsher, shouted voice
  float jitter = 0.02f;       // random pitch wander
  float tremble = 0.f;        // depth of a 6 Hz wobble (fear, pain)
};

/// Renders the syllables in order.
std::vector<float> Speak(const Speaker& who, const std::vector<Syllable>& syllables);

/// Makes speech sound as if heard over a field radio: band-limited, driven, with static, and a
/// squelch at both ends.
void Radio(std::vector<float>& s, std::uint64_t seed);

}  // namespace rl::audio::synth
