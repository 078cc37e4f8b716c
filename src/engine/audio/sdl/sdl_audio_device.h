#pragma once
// The real audio device: SDL's audio callback pulls the mix from a Mixer.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/audio/mixer.h"
#include "platform/audio_clip.h"

namespace rl::audio {

/// Plays through SDL at 44100 Hz float stereo. When the default driver cannot open a device
/// (no sound card, a sound server that is not running) it logs one warning and runs on SDL's
/// "dummy" driver instead, which consumes the mix in real time and discards it; the game never
/// fails for want of sound. One per process: the fallback switches SDL's audio driver for all.
class SdlAudioDevice final : public AudioDevice {
 public:
  /// Initialises SDL's audio subsystem and opens the default output (or the dummy driver).
  SdlAudioDevice();
  /// Closes the device (waiting for the callback to return) and releases the subsystem.
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  VoiceId Play(ClipPtr clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetMuted(VoiceId voice, bool muted) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetMasterVolume(float volume) override;
  void StopAll() override;

  /// True while a device is open and its callback is mixing.
  bool is_open() const { return device_ != 0; }
  /// Frames the callback has mixed since the device opened: the output's own clock.
  std::uint64_t frames_mixed() const { return frames_mixed_.load(std::memory_order_relaxed); }
  /// The SDL driver in use ("pulseaudio", "alsa", "dummy", "disk", ...), empty when none.
  const std::string& driver() const { return driver_; }

 private:
  /// SDL's audio callback: fills `bytes` of float stereo from the mixer.
  static void OnAudio(void* self, std::uint8_t* stream, int bytes);
  /// Opens the current driver's default output; false (SDL's error pending) on failure.
  bool OpenOutput();
  /// Switches SDL to the dummy driver and opens it; false when even that fails.
  bool OpenDummy();

  mutable std::mutex mutex_;  // guards mixer_ against the callback thread
  Mixer mixer_;
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 when closed
  bool subsystem_ = false;    // this object holds a reference on SDL's audio subsystem
  std::string driver_;
  std::atomic<std::uint64_t> frames_mixed_{0};
};

}  // namespace rl::audio
