#pragma once
// The software mixer behind every real audio device: pure arithmetic, no locking, no library.
#include <vector>

#include "platform/audio_clip.h"

namespace rl::audio {

/// Mixes playing voices into interleaved float stereo. Not thread-safe: the owning device locks.
/// Mix() never allocates, so it may run inside an audio callback.
class Mixer {
 public:
  /// Voices beyond this steal the oldest one-shot.
  static constexpr int kDefaultMaxVoices = 64;
  /// Volume, mute and master changes glide over this many frames so that they do not click.
  static constexpr int kRampFrames = 64;
  /// Above this level the limiter pulls the mix down and the soft clipper bends the peaks.
  static constexpr float kLimitLevel = 0.8f;

  /// `output_rate` is the device's frame rate; clips at other rates are resampled linearly.
  explicit Mixer(int output_rate = AudioClip::kDefaultSampleRate,
                 int max_voices = kDefaultMaxVoices);

  /// See AudioDevice::Play. With every slot taken by looping voices nothing plays (a warning).
  VoiceId Play(ClipPtr clip, float volume, bool loop);
  /// See AudioDevice::Stop.
  void Stop(VoiceId voice);
  /// See AudioDevice::SetVolume.
  void SetVolume(VoiceId voice, float volume);
  /// See AudioDevice::SetMuted.
  void SetMuted(VoiceId voice, bool muted);
  /// See AudioDevice::IsPlaying.
  bool IsPlaying(VoiceId voice) const;
  /// See AudioDevice::SetMasterVolume.
  void SetMasterVolume(float volume);
  /// See AudioDevice::StopAll.
  void StopAll();

  /// Overwrites `frames` stereo frames (2 * frames floats) of `out` with the next slice of the
  /// mix, always within -1..1, and advances every voice; finished one-shots are dropped.
  void Mix(float* out, int frames);

  /// Number of voices currently held (playing or muted).
  int voice_count() const { return static_cast<int>(voices_.size()); }
  /// Position of a voice in frames of its clip (fractional when resampling); -1 if unknown.
  double PositionOf(VoiceId voice) const;

 private:
  struct Voice {
    VoiceId id = kNoVoice;
    ClipPtr clip;
    double position = 0;  // in clip frames
    double step = 1;      // clip frames per output frame
    float volume = 1;
    bool muted = false;
    bool loop = false;
    bool sounded = false;  // has been mixed at least once
    float gain = 1;        // gain in effect now, gliding towards target()
    float target() const { return muted ? 0.f : volume; }
  };

  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  /// Adds the voice into the left channel of `out`; false once a one-shot has ended.
  bool MixVoice(Voice& v, float* out, int frames);
  void ApplyMasterAndLimiter(float* out, int frames);

  int output_rate_;
  int max_voices_;
  std::vector<Voice> voices_;  // capacity max_voices_, kept in start order
  VoiceId next_id_ = 1;
  float master_ = 1;
  float master_gain_ = 1;   // gliding towards master_
  float limiter_gain_ = 1;  // below 1 while a loud mix is being held down
};

}  // namespace rl::audio
