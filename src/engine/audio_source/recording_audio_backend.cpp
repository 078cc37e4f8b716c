/*
 * Keeps a bounded log of playback requests without making sound, and judges from the clock alone
 * whether a clip would still be playing. Requests are logged through Add; Play and Stop also
 * maintain a per-source entry, which IsPlaying reads and Release removes.
 */
#include "engine/audio_source/recording_audio_backend.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/time.h"

namespace rl {

std::string_view KindName(AudioPlayKind kind) {
  switch (kind) {
    case AudioPlayKind::Play:
      return "play";
    case AudioPlayKind::Stop:
      return "stop";
    case AudioPlayKind::OneShot:
      return "one-shot";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

// The loop flag and frame number that Add stores are left out of this record.
Value ToValue(const AudioRecord& r) {
  return Value::MakeRecord({{"source", Value(r.source)},
                            {"clip", Value(r.clip)},
                            {"kind", Value(KindName(r.kind))},
                            {"muted", Value(r.muted)},
                            {"volume", Value(r.volume)}});
}

// At least 2, because Add drops half of a full log: with a capacity of 1, half would round down to
// 0 and nothing would be removed.
RecordingAudioBackend::RecordingAudioBackend(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 2)) {}

void RecordingAudioBackend::Add(const AudioSource& source, const ClipPtr& clip, AudioPlayKind kind,
                                float volume) {
  // Dropping the older half at once avoids shifting the whole log on every call. A full log of 100
  // falls to 50, then takes the new record as number 51.
  if (records_.size() >= capacity_)
    records_.erase(records_.begin(), records_.begin() + static_cast<long>(records_.size() / 2));
  // Path and clip name are stored as text, so a record can be read after its object is gone.
  const GameObject* go = source.gameObject();
  records_.push_back(AudioRecord{go ? go->path() : std::string(), clip ? clip->name : std::string(),
                                 kind, source.mute(), volume,
                                 kind != AudioPlayKind::OneShot && source.loop,
                                 static_cast<std::int64_t>(Time::frameCount())});
}

void RecordingAudioBackend::Play(const AudioSource& source) {
  Add(source, source.clip, AudioPlayKind::Play, source.volume * source.clipVolume);
  // Playing again overwrites the entry and restarts its clock. Without a clip the length is 0,
  // which IsPlaying treats as not playing.
  playing_[source.instanceId()] =
      Playing{Time::realtime(), source.clip ? source.clip->length() : 0.0, source.loop};
}

void RecordingAudioBackend::Stop(const AudioSource& source) {
  Add(source, source.clip, AudioPlayKind::Stop, source.volume);
  playing_.erase(source.instanceId());
}

void RecordingAudioBackend::PlayOneShot(const AudioSource& source, const ClipPtr& clip,
                                        float volumeScale) {
  // Leaves playing_ alone, so a one-shot never makes IsPlaying true.
  Add(source, clip, AudioPlayKind::OneShot, source.volume * volumeScale);
}

void RecordingAudioBackend::MuteChanged(const AudioSource&) {
  // Records carry the mute flag of the moment they were made; nothing else to keep.
}

bool RecordingAudioBackend::IsPlaying(const AudioSource& source) const {
  auto it = playing_.find(source.instanceId());
  // The length is tested before the loop flag, so a looping clip of zero length does not count as
  // playing.
  if (it == playing_.end() || it->second.length <= 0.0) return false;
  if (it->second.loop) return true;
  // A clip of 2.5 s started at 10 plays until just before 12.5. The ended entry stays until Play
  // replaces it or Stop or Release erases it.
  return Time::realtime() - it->second.startedAt < it->second.length;
}

void RecordingAudioBackend::Release(const AudioSource& source) {
  playing_.erase(source.instanceId());
}

// Returns copies, oldest first, of the records still in the log whose path matches exactly.
std::vector<AudioRecord> RecordingAudioBackend::RecordsOf(std::string_view sourcePath) const {
  std::vector<AudioRecord> out;
  for (const AudioRecord& r : records_)
    if (r.source == sourcePath) out.push_back(r);
  return out;
}

// Built on first use and shared by all callers until the process ends.
RecordingAudioBackend& DefaultRecordingAudioBackend() {
  static RecordingAudioBackend recording;
  return recording;
}

}  // namespace rl
