#pragma once
// Sound clips and the audio device the game's audio sources play them on. Library free: the
// game sees only this header; the SDL backend and the recording null backend live in the engine.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rl {

/// A mono sound held in memory at `sample_rate` frames per second, as 16-bit samples (what a
/// sound card plays; half the memory of floats, and the rounding lies 96 dB under full scale).
struct AudioClip {
  /// The rate every generated clip uses and the audio device runs at.
  static constexpr int kDefaultSampleRate = 44100;
  /// The stored value of a full-scale sample (1.0).
  static constexpr float kFullScale = 32767.f;

  std::string name;
  int sample_rate = kDefaultSampleRate;
  /// Samples scaled by kFullScale; Sample() reads one back in -1..1.
  std::vector<std::int16_t> pcm;

  /// Stores `samples` (-1..1; beyond is clipped) rounded to the nearest 16-bit step.
  void SetSamples(const std::vector<float>& samples) {
    pcm.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const float c = samples[i] > 1.f ? 1.f : (samples[i] < -1.f ? -1.f : samples[i]);
      pcm[i] = static_cast<std::int16_t>(std::lround(c * kFullScale));
    }
  }
  /// Sample `i` in -1..1.
  float Sample(std::size_t i) const { return static_cast<float>(pcm[i]) * (1.f / kFullScale); }
  /// Every sample in -1..1 (a copy; for analysis and tools).
  std::vector<float> Samples() const {
    std::vector<float> out(pcm.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) out[i] = Sample(i);
    return out;
  }
  /// Number of frames held.
  std::size_t frames() const { return pcm.size(); }

  /// Length in seconds (0 for an empty clip or a non-positive rate).
  double length() const {
    return sample_rate > 0 ? static_cast<double>(pcm.size()) / sample_rate : 0.0;
  }
};

/// Clips are immutable once made and shared between sources, the mixer and the clip cache.
using ClipPtr = std::shared_ptr<const AudioClip>;

/// Identifies one playing instance of a clip; ids are never reused within a device.
using VoiceId = std::uint64_t;
/// Returned when nothing could be played; every operation accepts it and does nothing.
inline constexpr VoiceId kNoVoice = 0;

/// Where audio sources play their clips. Every call is safe against the device's own mixing
/// thread; calls are made from the main thread. Unknown or finished voice ids are ignored.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  /// Starts `clip` at `volume` (clamped to 0..1); a looping voice plays until stopped, a one-shot
  /// ends by itself. Overlaps every other voice. Returns kNoVoice for a null or empty clip.
  virtual VoiceId Play(ClipPtr clip, float volume, bool loop) = 0;
  /// Halts the voice at once and forgets it.
  virtual void Stop(VoiceId voice) = 0;
  /// Changes the voice's volume (clamped to 0..1), ramped over a few milliseconds.
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  /// A muted voice is silent but keeps advancing, so unmuting resumes where it would be.
  virtual void SetMuted(VoiceId voice, bool muted) = 0;
  /// True while the voice has not ended or been stopped.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// Scales every voice (clamped to 0..1).
  virtual void SetMasterVolume(float volume) = 0;
  /// Stops every voice.
  virtual void StopAll() = 0;
};

}  // namespace rl
