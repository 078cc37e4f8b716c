#pragma once
// The audible backend: every audio source's plays become voices on an audio device (the SDL
// device in the windowed game), so music, effects and voices mix together.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio_source/audio_backend.h"
#include "engine/core/world.h"
#include "platform/audio_clip.h"

namespace rl {

/// Keeps, per source, the voice its Play started and the one-shots laid over it. Play replaces
/// the source's voice (stopping the old one at once), one-shots overlap freely, mute and Release
/// reach every voice of the source. Once a frame (the render phase) it carries changed source
/// volumes and the listener volume to the voices and forgets one-shots that have ended.
class DeviceAudioBackend final : public AudioBackend, public FrameService {
 public:
  /// Plays on `device`, which must outlive this backend.
  explicit DeviceAudioBackend(AudioDevice& device);
  /// Stops every voice this backend started.
  ~DeviceAudioBackend() override;
  DeviceAudioBackend(const DeviceAudioBackend&) = delete;
  DeviceAudioBackend& operator=(const DeviceAudioBackend&) = delete;

  void Play(const AudioSource& source) override;
  void Stop(const AudioSource& source) override;
  void PlayOneShot(const AudioSource& source, const ClipPtr& clip, float volumeScale) override;
  void MuteChanged(const AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;
  void Release(const AudioSource& source) override;

  /// Frame phase 7: Sync().
  void OnRender() override { Sync(); }
  /// Applies volume changes of sources and of the listener, and drops ended one-shots.
  void Sync();

  /// Voices held for the source (its Play voice and its one-shots not yet known to have ended).
  int voiceCount(const AudioSource& source) const;

 private:
  struct Shot {
    VoiceId voice = kNoVoice;
    float scale = 1.0f;    // the one-shot's volumeScale
    float applied = 1.0f;  // the volume the device has for it
  };
  struct Voices {
    Ref<const AudioSource> source;
    VoiceId main = kNoVoice;  // started by Play
    float mainApplied = 1.0f;
    std::vector<Shot> shots;
  };

  /// Starts a voice honouring the source's mute flag from its very first frame.
  VoiceId Start(const AudioSource& source, const ClipPtr& clip, float volume, bool loop);
  Voices& Entry(const AudioSource& source);
  void StopVoices(Voices& v);

  AudioDevice& device_;
  std::unordered_map<std::int64_t, Voices> sources_;  // by source instanceId
  float listenerApplied_ = -1.0f;                     // < 0: not yet given to the device
};

}  // namespace rl
