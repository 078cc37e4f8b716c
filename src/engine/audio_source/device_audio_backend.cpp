/*
 * Turns playback requests into voices on an audio device and remembers, by source id, which voices
 * belong to whom. Play, Stop and PlayOneShot also note the request in the default recording before
 * touching the device. Sync then reconciles the table with the world: it passes on changed
 * volumes, forgets ended voices and removes entries that hold none. The volume last sent is stored
 * beside each voice, so the device is called only when it changes.
 */
#include "engine/audio_source/device_audio_backend.h"

#include <algorithm>

#include "engine/audio_source/recording_audio_backend.h"

namespace rl {
namespace {

// Clamps to 0..1. NaN fails the first comparison and becomes 0, where std::clamp would let it
// through.
float Unit(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

}  // namespace

// The first Sync hands over the listener volume at once, because listenerApplied_ starts at -1 and
// the real volume is never below 0.
DeviceAudioBackend::DeviceAudioBackend(AudioDevice& device) : device_(device) { Sync(); }

DeviceAudioBackend::~DeviceAudioBackend() {
  for (auto& [id, v] : sources_) StopVoices(v);
}

// Creates the entry on first use. The reference stays valid while other sources are added, but not
// once this entry is erased.
DeviceAudioBackend::Voices& DeviceAudioBackend::Entry(const AudioSource& source) {
  Voices& v = sources_[source.instanceId()];
  if (!v.source) v.source = &source;
  return v;
}

VoiceId DeviceAudioBackend::Start(const AudioSource& source, const ClipPtr& clip, float volume,
                                  bool loop) {
  if (!source.mute()) return device_.Play(clip, volume, loop);
  // Started silent, so that the mixing thread cannot sound it before the mute lands.
  const VoiceId voice = device_.Play(clip, 0.0f, loop);
  device_.SetMuted(voice, true);
  // The real volume is set while muted, so a later unmute brings the voice back at the right
  // level.
  device_.SetVolume(voice, volume);
  return voice;
}

// Leaves the emptied entry in the map; Release and Sync erase it themselves.
void DeviceAudioBackend::StopVoices(Voices& v) {
  device_.Stop(v.main);
  v.main = kNoVoice;
  for (const Shot& s : v.shots) device_.Stop(s.voice);
  v.shots.clear();
}

void DeviceAudioBackend::Play(const AudioSource& source) {
  // What was asked for, for the scenario driver; the device decides what is playing.
  DefaultRecordingAudioBackend().Remember(source, source.clip, AudioPlayKind::Play, source.volume);
  Voices& v = Entry(source);
  // Must come before v.main is overwritten, or the old voice would play on with no id left to stop
  // it.
  device_.Stop(v.main);
  // Each factor is clamped before the product: volume 2 with clipVolume 0.5 gives 0.5, not 1.
  v.mainApplied = Unit(Unit(source.volume) * Unit(source.clipVolume));
  v.main = Start(source, source.clip, v.mainApplied, source.loop);
}

// Ends only the voice started by Play; one-shots ring out. The request is recorded even when the
// source holds no voices.
void DeviceAudioBackend::Stop(const AudioSource& source) {
  DefaultRecordingAudioBackend().Remember(source, source.clip, AudioPlayKind::Stop, source.volume);
  auto it = sources_.find(source.instanceId());
  if (it == sources_.end()) return;
  device_.Stop(it->second.main);
  it->second.main = kNoVoice;
}

void DeviceAudioBackend::PlayOneShot(const AudioSource& source, const ClipPtr& clip,
                                     float volumeScale) {
  DefaultRecordingAudioBackend().Remember(source, clip, AudioPlayKind::OneShot,
                                          source.volume * volumeScale);
  Voices& v = Entry(source);
  // Ended one-shots are dropped here as well as once a frame, so that a burst of shots within
  // one frame does not grow the list without bound.
  std::erase_if(v.shots, [this](const Shot& s) { return !device_.IsPlaying(s.voice); });
  // The scale itself is not clamped, only the product: volume 0.5 with scale 3 gives 1. It is kept
  // so that Sync can recompute the level when the source's volume changes.
  Shot shot{kNoVoice, volumeScale, Unit(Unit(source.volume) * volumeScale)};
  shot.voice = Start(source, clip, shot.applied, false);
  // A shot the device did not start has nothing to stop or adjust later, so it is not kept.
  if (shot.voice != kNoVoice) v.shots.push_back(shot);
}

void DeviceAudioBackend::MuteChanged(const AudioSource& source) {
  auto it = sources_.find(source.instanceId());
  if (it == sources_.end()) return;
  const bool muted = source.mute();
  device_.SetMuted(it->second.main, muted);
  for (const Shot& s : it->second.shots) device_.SetMuted(s.voice, muted);
}

// One-shots do not count. It uses find, not Entry, so that asking never creates an entry.
bool DeviceAudioBackend::IsPlaying(const AudioSource& source) const {
  auto it = sources_.find(source.instanceId());
  return it != sources_.end() && device_.IsPlaying(it->second.main);
}

// An unknown source is ignored, so releasing twice, or without ever having played, does nothing.
void DeviceAudioBackend::Release(const AudioSource& source) {
  auto it = sources_.find(source.instanceId());
  if (it == sources_.end()) return;
  StopVoices(it->second);
  sources_.erase(it);
}

int DeviceAudioBackend::voiceCount(const AudioSource& source) const {
  auto it = sources_.find(source.instanceId());
  if (it == sources_.end()) return 0;
  return (device_.IsPlaying(it->second.main) ? 1 : 0) + static_cast<int>(it->second.shots.size());
}

void DeviceAudioBackend::Sync() {
  const float listener = AudioListener::volume();
  if (listener != listenerApplied_) {
    device_.SetMasterVolume(listener);
    listenerApplied_ = listener;
  }
  for (auto it = sources_.begin(); it != sources_.end();) {
    Voices& v = it->second;
    const AudioSource* source = v.source.get();
    if (!source) {
      // Sources release their voices when disabled; this only catches one that never was.
      StopVoices(v);
      it = sources_.erase(it);
      continue;
    }
    // Ended voices are dropped before the volume updates, so those go only to voices still
    // playing, and the entry can be removed below.
    if (v.main != kNoVoice && !device_.IsPlaying(v.main)) v.main = kNoVoice;
    std::erase_if(v.shots, [this](const Shot& s) { return !device_.IsPlaying(s.voice); });
    const float volume = Unit(source->volume);
    const float mainVolume = Unit(volume * Unit(source->clipVolume));
    // Exact comparison works because Play computes mainApplied with the same clamps and product,
    // so unchanged inputs give an identical number.
    if (v.main != kNoVoice && mainVolume != v.mainApplied) {
      device_.SetVolume(v.main, mainVolume);
      v.mainApplied = mainVolume;
    }
    for (Shot& s : v.shots) {
      const float target = Unit(volume * s.scale);
      if (target != s.applied) {
        device_.SetVolume(s.voice, target);
        s.applied = target;
      }
    }
    // The next Play or PlayOneShot creates the entry again.
    if (v.main == kNoVoice && v.shots.empty()) {
      it = sources_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rl
