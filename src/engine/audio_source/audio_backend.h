#pragma once
// Where audio sources send what they play. One backend serves the whole process: the SDL device
// adapter in the windowed game, a recording in tests and headless runs.
#include "platform/audio_source.h"

namespace rl {

/// Receives every playback request of every audio source. Calls come from the main thread. A
/// backend keys its state by the source (its instanceId) and forgets it on Release.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// The source starts its `clip` from the beginning at its `volume`, looping if it `loop`s,
  /// replacing whatever it started with Play before. The clip is never null here.
  virtual void Play(const AudioSource& source) = 0;
  /// The source stops what Play started.
  virtual void Stop(const AudioSource& source) = 0;
  /// The source lays `clip` (never null) over everything it plays, once, at its `volume` times
  /// `volumeScale`; a later change of the source's volume scales the one-shot too.
  virtual void PlayOneShot(const AudioSource& source, const ClipPtr& clip, float volumeScale) = 0;
  /// The source's mute flag changed; what it plays goes silent or audible, still advancing.
  virtual void MuteChanged(const AudioSource& source) = 0;
  /// True while the clip the source started with Play sounds.
  virtual bool IsPlaying(const AudioSource& source) const = 0;
  /// The source was disabled or destroyed: silence everything it plays and forget it.
  virtual void Release(const AudioSource& source) = 0;
};

/// The backend every source uses now: the one set last, else a process-wide recording.
AudioBackend& CurrentAudioBackend();
/// Sets the process-wide backend (null restores the default recording); returns the previous
/// one set, or null. The caller keeps ownership and must reset it before the backend dies.
AudioBackend* SetAudioBackend(AudioBackend* backend);

}  // namespace rl
