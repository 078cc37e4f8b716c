/*
 * Plays clips of known samples on a Mixer, pulls a set number of frames, and compares the output
 * and the voices' state with what those samples should give. No audio device or clock takes part:
 * time moves on only by the frames a test asks for, and each pull goes on where the last one
 * stopped, so the order of calls within a test matters. Constant clips make sums and gains
 * visible, ramps show the read position, and expected values pass through the same 16-bit rounding
 * as the clips.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/log.h"

namespace rl::audio {
namespace {

constexpr int kRate = AudioClip::kDefaultSampleRate;

// Zero `frames` or a zero `rate` gives a clip the mixer has to refuse. The name matters too: the
// refusal test looks for it in the warnings.
ClipPtr Constant(float value, int frames, int rate = kRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "constant";
  clip->sample_rate = rate;
  clip->SetSamples(std::vector<float>(static_cast<size_t>(frames), value));
  return clip;
}

/// Sample k holds k * step, so a frame's value tells where in the clip the mixer was.
ClipPtr Ramp(int frames, float step = 0.0005f, int rate = kRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "ramp";
  clip->sample_rate = rate;
  std::vector<float> samples;
  for (int k = 0; k < frames; ++k) samples.push_back(static_cast<float>(k) * step);
  clip->SetSamples(samples);
  return clip;
}

/// `x` as a clip stores it (rounded to a 16-bit step): what the mixer reads back.
float Stored(float x) {
  AudioClip c;
  c.SetSamples({x});
  return c.Sample(0);
}

/// Mixes `frames` frames and returns the left channel, checking that right matches it.
std::vector<float> MixLeft(Mixer& mixer, int frames) {
  // Filled with 123, far outside the range of a mix, so a Mix that added to the buffer or left
  // frames unwritten would fail even the tests that expect silence.
  std::vector<float> stereo(2 * static_cast<size_t>(frames), 123.f);
  mixer.Mix(stereo.data(), frames);
  std::vector<float> left(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    left[i] = stereo[2 * i];
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
    // returning void.
    EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]) << "frame " << i;
  }
  return left;
}

TEST(Mixer, OverlappingOneShotsAreSummed) {
  Mixer mixer;
  const VoiceId a = mixer.Play(Constant(0.2f, 100), 1.f, false);
  const VoiceId b = mixer.Play(Constant(0.3f, 50), 1.f, false);
  ASSERT_NE(a, kNoVoice);
  ASSERT_NE(b, kNoVoice);
  ASSERT_NE(a, b);
  // 120 frames cover three stretches: both clips (about 0.5), the longer one alone (0.2), and
  // exact silence after frame 99.
  const std::vector<float> out = MixLeft(mixer, 120);
  for (int i = 0; i < 50; ++i)
    ASSERT_FLOAT_EQ(out[i], Stored(0.2f) + Stored(0.3f)) << "frame " << i;
  for (int i = 50; i < 100; ++i) ASSERT_FLOAT_EQ(out[i], Stored(0.2f)) << "frame " << i;
  for (int i = 100; i < 120; ++i) ASSERT_EQ(out[i], 0.f) << "frame " << i;
}

TEST(Mixer, OneShotEndsAfterItsLastFrameAndIsDropped) {
  Mixer mixer;
  const VoiceId v = mixer.Play(Ramp(100), 1.f, false);
  // 99 frames read samples 0 to 98, which leaves one still to come, so the voice must count as
  // playing.
  std::vector<float> out = MixLeft(mixer, 99);
  EXPECT_TRUE(mixer.IsPlaying(v));
  EXPECT_FLOAT_EQ(out[98], Stored(98 * 0.0005f));
  out = MixLeft(mixer, 1);
  EXPECT_FLOAT_EQ(out[0], Stored(99 * 0.0005f));
  // The voice goes in the same Mix call that reads its last sample, not in the one after.
  EXPECT_FALSE(mixer.IsPlaying(v));
  EXPECT_EQ(mixer.voice_count(), 0);
  out = MixLeft(mixer, 16);
  for (float s : out) EXPECT_EQ(s, 0.f);
}

TEST(Mixer, LoopingVoiceWrapsToItsStart) {
  Mixer mixer;
  const VoiceId v = mixer.Play(Ramp(10, 0.01f), 1.f, true);
  const std::vector<float> out = MixLeft(mixer, 35);
  for (int i = 0; i < 35; ++i) ASSERT_FLOAT_EQ(out[i], Stored((i % 10) * 0.01f)) << "frame " << i;
  EXPECT_TRUE(mixer.IsPlaying(v));
  // 35 frames are three passes of 10 and 5 more, so the position is kept within the clip instead
  // of growing to 35.
  EXPECT_DOUBLE_EQ(mixer.PositionOf(v), 5.0);
}

TEST(Mixer, MutedVoiceIsSilentButKeepsItsPlace) {
  Mixer mixer;
  const VoiceId v = mixer.Play(Ramp(1000), 1.f, false);
  mixer.SetMuted(v, true);  // before it sounds: silent from the first frame
  for (float s : MixLeft(mixer, 200)) ASSERT_EQ(s, 0.f);
  EXPECT_DOUBLE_EQ(mixer.PositionOf(v), 200.0);
  EXPECT_TRUE(mixer.IsPlaying(v));

  mixer.SetMuted(v, false);  // it has sounded now, so it fades back in over the ramp
  const std::vector<float> out = MixLeft(mixer, 200);
  // At full gain the first frame would be sample 200, about 0.1; the bound of 0.01 demands that
  // the fade starts below a tenth of that.
  EXPECT_LT(out[0], 200 * 0.0005f * 0.1f);
  for (int i = Mixer::kRampFrames; i < 200; ++i) {
    ASSERT_FLOAT_EQ(out[i], Stored((200 + i) * 0.0005f)) << "frame " << i;
  }
}

TEST(Mixer, MutingAPlayingVoiceFadesOutWithinTheRamp) {
  Mixer mixer;
  const VoiceId v = mixer.Play(Constant(0.5f, 10000), 1.f, false);
  // Lets the voice sound first: one muted before its first frame is silent at once and would show
  // no fade.
  MixLeft(mixer, 10);
  mixer.SetMuted(v, true);
  const std::vector<float> out = MixLeft(mixer, 2 * Mixer::kRampFrames);
  EXPECT_GT(out[0], 0.4f);
  for (int i = 1; i < Mixer::kRampFrames; ++i) ASSERT_LE(out[i], out[i - 1]) << "frame " << i;
  for (int i = Mixer::kRampFrames; i < 2 * Mixer::kRampFrames; ++i) ASSERT_EQ(out[i], 0.f);
}

TEST(Mixer, StopHaltsAtOnceAndForgetsTheVoice) {
  Mixer mixer;
  const VoiceId music = mixer.Play(Constant(0.25f, 64), 1.f, true);
  const VoiceId shot = mixer.Play(Constant(0.25f, 10000), 1.f, false);
  MixLeft(mixer, 100);
  // The 64-frame loop has wrapped once by now. Stopping has no fade: the next frame must already
  // hold the other voice alone, 0.25 and not 0.5.
  mixer.Stop(music);
  EXPECT_FALSE(mixer.IsPlaying(music));
  EXPECT_TRUE(mixer.IsPlaying(shot));
  for (float s : MixLeft(mixer, 50)) ASSERT_FLOAT_EQ(s, Stored(0.25f));
  mixer.Stop(music);     // already gone
  mixer.Stop(kNoVoice);  // never existed
  mixer.StopAll();
  EXPECT_FALSE(mixer.IsPlaying(shot));
  for (float s : MixLeft(mixer, 50)) ASSERT_EQ(s, 0.f);
}

TEST(Mixer, VolumeAndMasterScaleTheVoice) {
  // Volumes are held to 0..1: 3 plays like 1 and -1 is silent. `expected` assumes a sample of
  // exactly 0.4, so the check scales it by Stored(0.4f) / 0.4f to allow for the 16-bit rounding.
  struct Case {
    float volume, master, expected;
  } cases[] = {{1.f, 1.f, 0.4f}, {0.5f, 1.f, 0.2f}, {1.f, 0.25f, 0.1f},
               {3.f, 1.f, 0.4f}, {-1.f, 1.f, 0.f},  {0.5f, 0.5f, 0.1f}};
  for (const Case& c : cases) {
    Mixer mixer;
    mixer.SetMasterVolume(c.master);
    mixer.Play(Constant(0.4f, 1000), c.volume, false);
    // Only the last of these frames is checked, so kRampFrames has to stay below 200 for the
    // master's glide to be over by then.
    const std::vector<float> out = MixLeft(mixer, 200);
    // The master glides from full to its level over the ramp; the voice starts at its volume.
    EXPECT_NEAR(out[199], c.expected * Stored(0.4f) / 0.4f, 1e-6f)
        << "volume " << c.volume << " master " << c.master;
  }
}

TEST(Mixer, VolumeChangeGlidesWithoutAJump) {
  Mixer mixer;
  const VoiceId v = mixer.Play(Constant(0.5f, 10000), 1.f, false);
  MixLeft(mixer, 10);
  mixer.SetVolume(v, 0.f);
  const std::vector<float> out = MixLeft(mixer, Mixer::kRampFrames + 10);
  for (int i = 1; i < Mixer::kRampFrames; ++i) {
    // An even glide from 0.5 to 0 drops 0.5 / kRampFrames a frame; the 1e-6 absorbs float
    // rounding.
    ASSERT_LE(out[i - 1] - out[i], 0.5f / Mixer::kRampFrames + 1e-6f) << "frame " << i;
  }
  EXPECT_EQ(out.back(), 0.f);
}

TEST(Mixer, FullMixerStealsTheOldestOneShotButNeverALoop) {
  // The loop is the oldest voice of all, so choosing by age alone would steal it. The checks on
  // stolen voices also need ids that are not handed out again at once.
  Mixer mixer(kRate, 4);
  const VoiceId music = mixer.Play(Constant(0.1f, 100), 1.f, true);
  const VoiceId first = mixer.Play(Constant(0.1f, 1000), 1.f, false);
  const VoiceId second = mixer.Play(Constant(0.1f, 1000), 1.f, false);
  const VoiceId third = mixer.Play(Constant(0.1f, 1000), 1.f, false);
  const VoiceId fourth = mixer.Play(Constant(0.1f, 1000), 1.f, false);
  ASSERT_NE(fourth, kNoVoice);
  EXPECT_EQ(mixer.voice_count(), 4);
  EXPECT_TRUE(mixer.IsPlaying(music));
  EXPECT_FALSE(mixer.IsPlaying(first));
  EXPECT_TRUE(mixer.IsPlaying(second));
  EXPECT_TRUE(mixer.IsPlaying(third));
  EXPECT_TRUE(mixer.IsPlaying(fourth));
  mixer.Play(Constant(0.1f, 1000), 1.f, false);
  EXPECT_FALSE(mixer.IsPlaying(second));
  EXPECT_TRUE(mixer.IsPlaying(music));
}

TEST(Mixer, FullMixerOfLoopsRefusesWithAWarning) {
  Mixer mixer(kRate, 2);
  const VoiceId a = mixer.Play(Constant(0.1f, 100), 1.f, true);
  const VoiceId b = mixer.Play(Constant(0.1f, 100), 1.f, true);
  // Starts after the two loops are playing, so the one warning counted belongs to the refused
  // voice.
  log::Capture capture;
  EXPECT_EQ(mixer.Play(Constant(0.1f, 100), 1.f, false), kNoVoice);
  EXPECT_EQ(capture.Count(log::Level::Warning), 1);
  EXPECT_TRUE(mixer.IsPlaying(a));
  EXPECT_TRUE(mixer.IsPlaying(b));
}

TEST(Mixer, MissingOrEmptyClipPlaysNothingWithAWarning) {
  Mixer mixer;
  log::Capture capture;
  // Three ways to be refused, each with its own warning: no clip, a clip without frames, and a
  // sample rate of zero.
  EXPECT_EQ(mixer.Play(nullptr, 1.f, false), kNoVoice);
  EXPECT_EQ(mixer.Play(Constant(0.1f, 0), 1.f, true), kNoVoice);
  EXPECT_EQ(mixer.Play(Constant(0.1f, 10, 0), 1.f, true), kNoVoice);
  EXPECT_EQ(capture.Count(log::Level::Warning), 3);
  EXPECT_TRUE(capture.Contains("constant"));
  EXPECT_EQ(mixer.voice_count(), 0);
  mixer.SetVolume(kNoVoice, 1.f);
  mixer.SetMuted(kNoVoice, true);
  EXPECT_FALSE(mixer.IsPlaying(kNoVoice));
}

TEST(Mixer, LoudMixIsLimitedAndSoftClippedIntoRange) {
  Mixer mixer;
  for (int k = 0; k < 16; ++k) mixer.Play(Constant(0.9f, kRate), 1.f, false);  // sums to 14.4
  // All 4096 frames come from one call, so the limiter has to adapt within a Mix and not just
  // between calls.
  const std::vector<float> out = MixLeft(mixer, 4096);
  for (int i = 0; i < 4096; ++i) ASSERT_LE(std::fabs(out[i]), 1.f) << "frame " << i;
  // After the first slice the limiter holds the level at its threshold instead of clipping.
  EXPECT_NEAR(out[4000], Mixer::kLimitLevel, 0.01f);
  EXPECT_GT(out[0], 0.9f);  // the very first frames are caught by the soft clipper
}

TEST(Mixer, LimiterLetsGoAfterTheLoudPassage) {
  Mixer mixer;
  for (int k = 0; k < 8; ++k) mixer.Play(Constant(0.9f, 4096), 1.f, false);
  // Exactly the length of the loud clips: all eight have ended before the quiet one starts, so
  // only the limiter's lingering gain can hold that one down.
  MixLeft(mixer, 4096);
  mixer.Play(Constant(0.3f, 3 * kRate), 1.f, false);
  const std::vector<float> soon = MixLeft(mixer, 256);
  EXPECT_LT(soon[0], 0.3f);  // still held down just after the loud part
  // The quiet clip lasts three seconds, so it is still sounding at the last of these frames. By
  // then the level must be back to within 1%.
  const std::vector<float> later = MixLeft(mixer, 2 * kRate);
  EXPECT_NEAR(later.back(), 0.3f, 0.003f);
}

TEST(Mixer, ClipsAtOtherRatesAreResampled) {
  Mixer mixer;
  const VoiceId v = mixer.Play(Ramp(100, 0.001f, kRate / 2), 1.f, false);
  // Each output frame moves half a clip frame: output 10 reads sample 5, and output 11 reads 5.5,
  // the mean of 0.005 and 0.006. After 199 frames the position is 99.5, just short of the end.
  const std::vector<float> out = MixLeft(mixer, 199);
  EXPECT_FLOAT_EQ(out[10], Stored(5 * 0.001f));
  EXPECT_NEAR(out[11], 0.5f * (Stored(5 * 0.001f) + Stored(6 * 0.001f)), 1e-7f);  // halfway
  EXPECT_TRUE(mixer.IsPlaying(v));
  MixLeft(mixer, 1);
  EXPECT_FALSE(mixer.IsPlaying(v));  // 100 frames at half rate last 200 output frames
}

}  // namespace
}  // namespace rl::audio
