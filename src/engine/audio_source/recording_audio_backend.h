#pragma once
// The null audio backend: plays nothing, remembers what was asked for, so tests and the
// scenario driver can check what the player would have heard.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio_source/audio_backend.h"
#include "platform/value.h"

namespace rl {

/// What a source was asked to do.
enum class AudioPlayKind { Play, Stop, OneShot };

/// "play", "stop" or "one-shot".
std::string_view KindName(AudioPlayKind kind);

/// One request of one source, as heard at that moment.
struct AudioRecord {
  std::string source;  // path of the source's object
  std::string clip;    // the clip's name; for a stop, the clip the source held (or empty)
  AudioPlayKind kind = AudioPlayKind::Play;
  bool muted = false;  // the source was muted, so nothing was audible
  float volume = 1.0f;
  bool loop = false;        // a play of a looping source
  std::int64_t frame = 0;   // the frame it was asked for in
};

/// {"source":..., "clip":..., "kind":..., "muted":..., "volume":...}.
Value ToValue(const AudioRecord& record);

/// Records every play, stop and one-shot in order. A source's own clip counts as playing for
/// the clip's length of real time after Play (for ever when looping, never for an empty clip).
class RecordingAudioBackend : public AudioBackend {
 public:
  /// Keeps at most about `capacity` records: when full, the older half is dropped.
  explicit RecordingAudioBackend(std::size_t capacity = 10000);

  void Play(const AudioSource& source) override;
  void Stop(const AudioSource& source) override;
  void PlayOneShot(const AudioSource& source, const ClipPtr& clip, float volumeScale) override;
  void MuteChanged(const AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;
  void Release(const AudioSource& source) override;

  /// Records a request that another backend carries out (what is playing is not tracked).
  void Remember(const AudioSource& source, const ClipPtr& clip, AudioPlayKind kind, float volume) {
    Add(source, clip, kind, volume);
  }
  /// Every kept record, oldest first.
  const std::vector<AudioRecord>& records() const { return records_; }
  /// The records of one source (by object path), oldest first.
  std::vector<AudioRecord> RecordsOf(std::string_view sourcePath) const;
  /// Forgets the records (not which sources are playing).
  void Clear() { records_.clear(); }

 private:
  struct Playing {
    double startedAt = 0.0;  // real time
    double length = 0.0;     // seconds
    bool loop = false;
  };
  void Add(const AudioSource& source, const ClipPtr& clip, AudioPlayKind kind, float volume);

  std::size_t capacity_;
  std::vector<AudioRecord> records_;
  std::unordered_map<std::int64_t, Playing> playing_;  // by source instanceId
};

/// The recording used while no other backend is set; the device backend also writes its plays
/// here, so windowed runs can tell what was heard too.
RecordingAudioBackend& DefaultRecordingAudioBackend();

}  // namespace rl
