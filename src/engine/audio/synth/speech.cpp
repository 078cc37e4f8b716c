// The game's voices: enemy shouts and cries, radio calls, hostages. Scripts of syllables per
// variant; each variant has its own speaker seed so no two sound alike.
#include "engine/audio/synth/dsp.h"
#include "engine/audio/synth/generators.h"
#include "engine/audio/synth/voice.h"

namespace rl::audio::synth {

using C = Cons;

// Builds a speaker from the variant, fills a syllable script in the switch and hands both to
// Speak. Variants 0 to 3 have their own case; 4 and every other value take the default, so an
// out-of-range number still gives "Alert!", only with another seed and pitch.
std::vector<float> AlertShout(int variant) {
  // The variant moves both seed and pitch: 0 gives seed 100 at 145 Hz, 4 gives seed 104 at 177 Hz.
  // Each voice function here starts its speaker seeds at a different hundred, so keep a new voice
  // out of the ranges already taken.
  Speaker soldier{.seed = 100u + variant,
                  .base_hz = 145.f + 8.f * variant,
                  .formant_scale = 1.f,
                  .breath = 0.06f,
                  .bright = 1.8f,
                  .jitter = 0.025f};
  // One entry per syllable, spoken in list order. The designated initializers must follow the
  // order in which Syllable declares its fields, and a field left out keeps its default.
  std::vector<Syllable> words;
  switch (variant) {
    // The outer braces are the list and the inner ones its single syllable. The glide from kE to
    // kI makes the "ey", and the pitch drops from 1.25 to 0.95.
    case 0:  // "Hey!"
      words = {{.onset = C::kH,
                .vowel = V::kE,
                .vowel_end = V::kI,
                .seconds = 0.32f,
                .pitch = 1.25f,
                .pitch_end = 0.95f}};
      break;
    // The second "go" is longer (0.27 against 0.2 seconds), starts higher and falls further, so
    // the pair ends as a phrase instead of sounding like one word played twice.
    case 1:  // "Go, go!"
      words = {{.onset = C::kG,
                .vowel = V::kO,
                .vowel_end = V::kU,
                .seconds = 0.2f,
                .pitch = 1.3f,
                .pitch_end = 1.1f,
                .gap = 0.07f},
               {.onset = C::kG,
                .vowel = V::kO,
                .vowel_end = V::kU,
                .seconds = 0.27f,
                .pitch = 1.35f,
                .pitch_end = 1.f}};
      break;
    // The closing "ct" needs two entries: kK is the coda of the second syllable, and the kT
    // follows as a syllable of its own with zero seconds of vowel. Zero gaps keep the pieces
    // together as one word.
    case 2:  // "Contact!"
      words = {{.onset = C::kK,
                .vowel = V::kO,
                .vowel_end = V::kO,
                .seconds = 0.12f,
                .pitch = 1.1f,
                .pitch_end = 1.15f,
                .coda = C::kN,
                .gap = 0.0f},
               {.onset = C::kT,
                .vowel = V::kAe,
                .vowel_end = V::kAe,
                .seconds = 0.18f,
                .pitch = 1.35f,
                .pitch_end = 1.15f,
                .coda = C::kK,
                .gap = 0.f},
               {.onset = C::kT, .seconds = 0.f, .gap = 0.03f}};
      break;
    // The "st" cluster is split over onset and onset2, in the order the consonants are spoken.
    case 3:  // "Stop!"
      words = {{.onset = C::kS,
                .onset2 = C::kT,
                .vowel = V::kO,
                .vowel_end = V::kO,
                .seconds = 0.28f,
                .pitch = 1.3f,
                .pitch_end = 1.05f,
                .coda = C::kP}};
      break;
    // The stress lies on the second syllable: 0.26 seconds from pitch 1.4, against 0.09 seconds
    // from 1.1 for the first. The zero gap between them keeps it one word.
    default:  // "Alert!"
      words = {{.vowel = V::kUh,
                .vowel_end = V::kUh,
                .seconds = 0.09f,
                .pitch = 1.1f,
                .pitch_end = 1.15f,
                .gap = 0.f},
               {.onset = C::kL,
                .vowel = V::kEr,
                .vowel_end = V::kEr,
                .seconds = 0.26f,
                .pitch = 1.4f,
                .pitch_end = 1.05f,
                .coda = C::kT}};
      break;
  }
  return Speak(soldier, words);
}

// Works like AlertShout, but with a script of moans. Each cry ends at a pitch of 0.8 or lower,
// which is what makes it sound like a voice giving out; keep that fall when adding one.
std::vector<float> DeathCry(int variant) {
  // Compared with the shouting soldier, this speaker has more breath (0.14 against 0.06) and more
  // jitter (0.06 against 0.025), is less bright, and sets a tremble. The base runs from 125 Hz for
  // variant 0 to 155 Hz for variant 3.
  Speaker dying{.seed = 200u + variant,
                .base_hz = 125.f + 10.f * variant,
                .formant_scale = 1.f,
                .breath = 0.14f,
                .bright = 1.4f,
                .jitter = 0.06f,
                .tremble = 0.02f};
  std::vector<Syllable> cry;
  switch (variant) {
    case 0:  // "Aaargh"
      cry = {
          {.vowel = V::kA, .vowel_end = V::kO, .seconds = 0.9f, .pitch = 1.6f, .pitch_end = 0.7f}};
      break;
    // The gasp is short and quieter (loud 0.6), and the 0.09 second gap sets it apart from the
    // groan, which sinks from 1.1 to 0.6.
    case 1:  // a gasp, then a groan
      cry = {
          {.onset = C::kH,
           .vowel = V::kUh,
           .vowel_end = V::kUh,
           .seconds = 0.14f,
           .pitch = 1.25f,
           .pitch_end = 1.15f,
           .loud = 0.6f,
           .gap = 0.09f},
          {.vowel = V::kUh, .vowel_end = V::kO, .seconds = 0.7f, .pitch = 1.1f, .pitch_end = 0.6f}};
      break;
    // The first cry starts at 1.8, the highest pitch in these scripts, and the second enters lower
    // at 1.2. Its kH at both ends lets it begin and finish on breath.
    case 2:  // "Ah... ugh"
      cry = {{.vowel = V::kA,
              .vowel_end = V::kA,
              .seconds = 0.3f,
              .pitch = 1.8f,
              .pitch_end = 1.4f,
              .gap = 0.03f},
             {.onset = C::kH,
              .vowel = V::kUh,
              .vowel_end = V::kU,
              .seconds = 0.55f,
              .pitch = 1.2f,
              .pitch_end = 0.65f,
              .coda = C::kH}};
      break;
    default:  // "Nooo"
      cry = {{.onset = C::kN,
              .vowel = V::kO,
              .vowel_end = V::kU,
              .seconds = 1.f,
              .pitch = 1.5f,
              .pitch_end = 0.8f}};
      break;
  }
  return Speak(dying, cry);
}

// Speaks the call dry first, then passes the finished samples through Radio. Variants 0 to 6 have
// their own case; 7 and anything else say "Roger that".
std::vector<float> VoiceOver(int variant) {
  // The base pitch climbs 5 Hz per variant, from 104 Hz for 0 to 139 Hz for 7, so the calls seem
  // to come from different men.
  Speaker radio{.seed = 300u + variant,
                .base_hz = 104.f + 5.f * variant,
                .formant_scale = 1.f,
                .breath = 0.04f,
                .bright = 1.2f,
                .jitter = 0.03f};
  std::vector<Syllable> call;
  switch (variant) {
    // The "v" of "move" is written as kF. The 0.01 second gap runs "move" into "in", while the
    // 0.06 after "in" leaves the pause before "now".
    case 0:  // "Move in, now"
      call = {{.onset = C::kM,
               .vowel = V::kU,
               .vowel_end = V::kU,
               .seconds = 0.18f,
               .pitch_end = 1.05f,
               .coda = C::kF,
               .gap = 0.01f},
              {.vowel = V::kI,
               .vowel_end = V::kI,
               .seconds = 0.1f,
               .pitch = 1.05f,
               .coda = C::kN,
               .gap = 0.06f},
              {.onset = C::kN,
               .vowel = V::kA,
               .vowel_end = V::kU,
               .seconds = 0.26f,
               .pitch = 1.15f,
               .pitch_end = 0.9f}};
      break;
    // Five syllables: the "n" of "enemy" closes the first, leaving the second a bare vowel. The
    // 0.05 second gap after the third is the word break; the other gaps are zero.
    case 1:  // "Enemy spotted"
      call = {{.vowel = V::kE, .vowel_end = V::kE, .seconds = 0.09f, .coda = C::kN, .gap = 0.f},
              {.vowel = V::kUh, .vowel_end = V::kUh, .seconds = 0.07f, .pitch = 1.05f, .gap = 0.f},
              {.onset = C::kM,
               .vowel = V::kI,
               .vowel_end = V::kI,
               .seconds = 0.13f,
               .pitch = 1.1f,
               .gap = 0.05f},
              {.onset = C::kS,
               .onset2 = C::kP,
               .vowel = V::kO,
               .vowel_end = V::kO,
               .seconds = 0.13f,
               .pitch = 1.2f,
               .coda = C::kT,
               .gap = 0.f},
              {.vowel = V::kUh,
               .vowel_end = V::kUh,
               .seconds = 0.1f,
               .pitch = 1.f,
               .pitch_end = 0.9f,
               .coda = C::kD}};
      break;
    // Here the "v" is written as kB, not kF as in "move", since it opens a syllable between two
    // vowels.
    case 2:  // "Cover me"
      call = {{.onset = C::kK,
               .vowel = V::kUh,
               .vowel_end = V::kUh,
               .seconds = 0.12f,
               .pitch = 1.1f,
               .gap = 0.f},
              {.onset = C::kB,
               .vowel = V::kEr,
               .vowel_end = V::kEr,
               .seconds = 0.14f,
               .pitch = 1.05f,
               .gap = 0.03f},
              {.onset = C::kM,
               .vowel = V::kI,
               .vowel_end = V::kI,
               .seconds = 0.28f,
               .pitch = 1.15f,
               .pitch_end = 0.85f}};
      break;
    // The calls differ only in starting pitch, so a loop builds them: 1.2, 1.25 and 1.3 for k = 0,
    // 1 and 2. Each falls back to 1.05, which makes the urgency mount.
    case 3:  // "Go, go, go"
      for (int k = 0; k < 3; ++k) {
        call.push_back({.onset = C::kG,
                        .vowel = V::kO,
                        .vowel_end = V::kU,
                        .seconds = 0.17f,
                        .pitch = 1.2f + 0.05f * k,
                        .pitch_end = 1.05f,
                        .gap = 0.08f});
      }
      break;
    case 4:  // "Target down"
      call = {{.onset = C::kT,
               .vowel = V::kA,
               .vowel_end = V::kA,
               .seconds = 0.13f,
               .pitch = 1.1f,
               .gap = 0.f},
              {.onset = C::kG,
               .vowel = V::kUh,
               .vowel_end = V::kUh,
               .seconds = 0.08f,
               .coda = C::kT,
               .gap = 0.05f},
              {.onset = C::kD,
               .vowel = V::kA,
               .vowel_end = V::kU,
               .seconds = 0.27f,
               .pitch = 1.1f,
               .pitch_end = 0.85f,
               .coda = C::kN}};
      break;
    // "Stay" is the "st" cluster with a glide from kE to kI. The weak first syllable of "alert"
    // gets 0.07 seconds, the stressed second 0.2.
    case 5:  // "Stay alert"
      call = {{.onset = C::kS,
               .onset2 = C::kT,
               .vowel = V::kE,
               .vowel_end = V::kI,
               .seconds = 0.2f,
               .pitch = 1.1f,
               .gap = 0.03f},
              {.vowel = V::kUh, .vowel_end = V::kUh, .seconds = 0.07f, .gap = 0.f},
              {.onset = C::kL,
               .vowel = V::kEr,
               .vowel_end = V::kEr,
               .seconds = 0.2f,
               .pitch = 1.15f,
               .pitch_end = 0.9f,
               .coda = C::kT}};
      break;
    // The "l" of "hold" is left out; the glide from kO to kU suggests it before the kD.
    case 6:  // "Hold position"
      call = {{.onset = C::kH,
               .vowel = V::kO,
               .vowel_end = V::kU,
               .seconds = 0.16f,
               .pitch = 1.1f,
               .coda = C::kD,
               .gap = 0.04f},
              {.onset = C::kP, .vowel = V::kUh, .vowel_end = V::kUh, .seconds = 0.07f, .gap = 0.f},
              {.onset = C::kS,
               .vowel = V::kI,
               .vowel_end = V::kI,
               .seconds = 0.1f,
               .pitch = 1.15f,
               .gap = 0.f},
              {.onset = C::kSh,
               .vowel = V::kUh,
               .vowel_end = V::kUh,
               .seconds = 0.12f,
               .pitch = 1.f,
               .pitch_end = 0.85f,
               .coda = C::kN}};
      break;
    // The "th" of "that" is written as kD, and "Roger" has kD for its middle consonant too.
    default:  // "Roger that"
      call = {
          {.onset = C::kR,
           .vowel = V::kA,
           .vowel_end = V::kA,
           .seconds = 0.13f,
           .pitch = 1.1f,
           .gap = 0.f},
          {.onset = C::kD, .vowel = V::kEr, .vowel_end = V::kEr, .seconds = 0.12f, .gap = 0.05f},
          {.onset = C::kD,
           .vowel = V::kAe,
           .vowel_end = V::kAe,
           .seconds = 0.2f,
           .pitch = 1.05f,
           .pitch_end = 0.9f,
           .coda = C::kT}};
      break;
  }
  std::vector<float> s = Speak(radio, call);
  // Radio's effect is in place, on the samples Speak returned. Its seeds start at 400, apart from
  // the speaker's at 300, and change with the variant, so each call has its own noise and still
  // comes out the same on every run.
  Radio(s, 400u + variant);
  return s;
}

// Variants 0 and 1 have their own case; 2 and anything else say "Please, hurry". No Radio step
// follows, as the hostage is heard directly.
std::vector<float> HostageVoice(int variant) {
  // Raising the formants by 1.17 suggests a smaller speaker than the soldiers, who use 1. The base
  // runs from 215 to 239 Hz over the three variants, and the tremble adds fear.
  Speaker hostage{.seed = 500u + variant,
                  .base_hz = 215.f + 12.f * variant,
                  .formant_scale = 1.17f,
                  .breath = 0.12f,
                  .bright = 1.1f,
                  .jitter = 0.03f,
                  .tremble = 0.025f};
  std::vector<Syllable> words;
  switch (variant) {
    case 0:  // "Help me!"
      words = {{.onset = C::kH,
                .vowel = V::kE,
                .vowel_end = V::kE,
                .seconds = 0.17f,
                .pitch = 1.05f,
                .pitch_end = 1.15f,
                .coda = C::kP,
                .gap = 0.04f},
               {.onset = C::kM,
                .vowel = V::kI,
                .vowel_end = V::kI,
                .seconds = 0.38f,
                .pitch = 1.35f,
                .pitch_end = 1.05f}};
      break;
    // The "th" is written as kF. "You" has no onset consonant: its "y" comes from starting the
    // vowel at kI and gliding to kU.
    case 1:  // "Thank you!"
      words = {
          {.onset = C::kF,
           .vowel = V::kAe,
           .vowel_end = V::kAe,
           .seconds = 0.2f,
           .pitch = 1.2f,
           .pitch_end = 1.1f,
           .coda = C::kK,
           .gap = 0.02f},
          {.vowel = V::kI, .vowel_end = V::kU, .seconds = 0.3f, .pitch = 1.15f, .pitch_end = 0.9f}};
      break;
    // "Please" rises from 1.2 to 1.3 to sound pleading, and the 0.08 second gap after it stands
    // for the comma.
    default:  // "Please, hurry"
      words = {{.onset = C::kP,
                .onset2 = C::kL,
                .vowel = V::kI,
                .vowel_end = V::kI,
                .seconds = 0.24f,
                .pitch = 1.2f,
                .pitch_end = 1.3f,
                .coda = C::kS,
                .gap = 0.08f},
               {.onset = C::kH,
                .vowel = V::kEr,
                .vowel_end = V::kEr,
                .seconds = 0.15f,
                .pitch = 1.25f,
                .gap = 0.f},
               {.onset = C::kR,
                .vowel = V::kI,
                .vowel_end = V::kI,
                .seconds = 0.24f,
                .pitch = 1.3f,
                .pitch_end = 1.f}};
      break;
  }
  return Speak(hostage, words);
}

// Takes no variant: seed and pitch are fixed, so every call returns the same clip.
std::vector<float> CivilianInteraction() {
  // A short, surprised "Oh?" as a civilian notices the player.
  Speaker civilian{.seed = 600, .base_hz = 190.f, .formant_scale = 1.12f, .breath = 0.08f};
  // The rise from 1 to 1.3 is what turns the "oh" into a question; a falling pitch would make it a
  // statement.
  return Speak(
      civilian,
      {{.vowel = V::kO, .vowel_end = V::kU, .seconds = 0.26f, .pitch = 1.f, .pitch_end = 1.3f}});
}

}  // namespace rl::audio::synth

namespace rl::audio::synth {

// Variants 0 and 1 have their own case; 2 and anything else give the breath and "hnn". The base
// pitch is 112, 121 or 130 Hz, and the breath of 0.2 is the strongest set for any speaker here.
std::vector<float> PlayerHurt(int variant) {
  // The player's own grunts when hit: close, breathy, short, never a word.
  Speaker player{.seed = 700u + variant,
                 .base_hz = 112.f + 9.f * variant,
                 .formant_scale = 0.97f,
                 .breath = 0.2f,
                 .bright = 1.5f,
                 .jitter = 0.05f};
  std::vector<Syllable> grunt;
  switch (variant) {
    case 0:  // "Ugh!"
      grunt = {{.vowel = V::kUh,
                .vowel_end = V::kUh,
                .seconds = 0.16f,
                .pitch = 1.35f,
                .pitch_end = 0.95f,
                .coda = C::kH}};
      break;
    case 1:  // "Agh!"
      grunt = {{.vowel = V::kAe,
                .vowel_end = V::kA,
                .seconds = 0.2f,
                .pitch = 1.5f,
                .pitch_end = 1.05f,
                .coda = C::kH}};
      break;
    // The first entry is a kH with zero seconds of vowel, so it is breath alone; the 0.05 second
    // gap parts it from the quieter, voiced "hnn".
    default:  // a sharp breath in, then "hnn"
      grunt = {{.onset = C::kH, .seconds = 0.f, .gap = 0.05f},
               {.onset = C::kN,
                .vowel = V::kUh,
                .vowel_end = V::kU,
                .seconds = 0.18f,
                .pitch = 1.2f,
                .pitch_end = 0.9f,
                .loud = 0.8f}};
      break;
  }
  return Speak(player, grunt);
}

namespace {

/// "Mission", the word all three stingers open with.
std::vector<Syllable> Mission() {
  // Returns a fresh list on each call, so Stinger can append to it freely. The last gap of 0.07
  // seconds is the break before whichever word comes next.
  return {{.onset = C::kM,
           .vowel = V::kI,
           .vowel_end = V::kI,
           .seconds = 0.1f,
           .pitch = 1.1f,
           .pitch_end = 1.15f,
           .gap = 0.f},
          {.onset = C::kSh,
           .vowel = V::kUh,
           .vowel_end = V::kUh,
           .seconds = 0.09f,
           .pitch = 1.05f,
           .pitch_end = 1.f,
           .coda = C::kN,
           .gap = 0.07f}};
}

}  // namespace

// Every script is "Mission" plus the syllables its case appends, spoken and then put through Radio
// as in VoiceOver. Any value other than the start and complete constants announces failure.
std::vector<float> Stinger(int which) {
  // Command on the radio, a little slower and lower than the soldiers' chatter.
  Speaker command{.seed = 800u + which,
                  .base_hz = 98.f,
                  .formant_scale = 0.98f,
                  .breath = 0.03f,
                  .bright = 1.3f,
                  .jitter = 0.02f};
  // Must come before the switch: the cases only push to the end, so this is what puts "Mission"
  // first.
  std::vector<Syllable> call = Mission();
  switch (which) {
    case kStingerLevelStart:  // "Mission start. Move out!"
      // The gap of 0.22 seconds, against 0.07 after "Mission", makes the full stop between the two
      // sentences.
      call.push_back({.onset = C::kS,
                      .onset2 = C::kT,
                      .vowel = V::kA,
                      .vowel_end = V::kA,
                      .seconds = 0.2f,
                      .pitch = 1.15f,
                      .pitch_end = 0.95f,
                      .coda = C::kT,
                      .gap = 0.22f});
      call.push_back({.onset = C::kM,
                      .vowel = V::kU,
                      .vowel_end = V::kU,
                      .seconds = 0.15f,
                      .pitch = 1.2f,
                      .coda = C::kF,
                      .gap = 0.02f});
      // "Out" is a glide from kA to kU closed by kT. It starts at 1.35, the highest pitch of the
      // call, so the order lands on this word.
      call.push_back({.vowel = V::kA,
                      .vowel_end = V::kU,
                      .seconds = 0.24f,
                      .pitch = 1.35f,
                      .pitch_end = 1.f,
                      .coda = C::kT});
      break;
    case kStingerComplete:  // "Mission complete."
      call.push_back({.onset = C::kK,
                      .vowel = V::kUh,
                      .vowel_end = V::kUh,
                      .seconds = 0.08f,
                      .coda = C::kM,
                      .gap = 0.f});
      // The stressed syllable holds 0.26 seconds against 0.08 for "com", and its fall from 1.2 to
      // 0.88 closes the sentence.
      call.push_back({.onset = C::kP,
                      .onset2 = C::kL,
                      .vowel = V::kI,
                      .vowel_end = V::kI,
                      .seconds = 0.26f,
                      .pitch = 1.2f,
                      .pitch_end = 0.88f,
                      .coda = C::kT});
      break;
    default:  // "Mission failed."
      // One syllable, with the "l" left out between the glide and the kD. It starts lower than
      // "complete" does and sinks further, to 0.78, for a grimmer ending.
      call.push_back({.onset = C::kF,
                      .vowel = V::kE,
                      .vowel_end = V::kI,
                      .seconds = 0.3f,
                      .pitch = 1.05f,
                      .pitch_end = 0.78f,
                      .coda = C::kD});
      break;
  }
  std::vector<float> s = Speak(command, call);
  // The noise seeds 810 to 812 stay clear of the speaker seeds 800 to 802. A stinger numbered 10
  // or above would run into them.
  Radio(s, 810u + which);
  return s;
}

}  // namespace rl::audio::synth
