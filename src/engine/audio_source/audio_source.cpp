/*
 * Passes an audio source's playback calls to whichever backend is installed, and holds the
 * process-wide backend, listener volume and clip resolver. Starting, stopping and muting reach the
 * backend only while the component is active and enabled; disabling it releases whatever it had
 * sounding. The same operations are described by name for reflection, with mute routed through its
 * setter.
 */
#include "platform/audio_source.h"

#include <utility>

#include "engine/audio_source/audio_backend.h"
#include "engine/audio_source/recording_audio_backend.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace rl {
namespace {
// Not owned; null means the default recording is in use.
AudioBackend* g_backend = nullptr;
float g_listener_volume = 1.0f;

// A function-local static exists from the first call on, even if that call comes during another
// file's static initialisation.
ClipResolver& Resolver() {
  static ClipResolver resolver;
  return resolver;
}
}  // namespace

AudioBackend& CurrentAudioBackend() {
  return g_backend ? *g_backend : DefaultRecordingAudioBackend();
}

// Passing the returned pointer back later restores the earlier state, including the default when
// it was null.
AudioBackend* SetAudioBackend(AudioBackend* backend) { return std::exchange(g_backend, backend); }

float AudioListener::volume() { return g_listener_volume; }

void AudioListener::set_volume(float volume) {
  // NaN and out-of-range values land inside 0..1, so a bad setting can never blow up the mix.
  g_listener_volume = volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f;
}

void SetClipResolver(ClipResolver resolver) { Resolver() = std::move(resolver); }

// Without a resolver every name gives null, so callers must be ready for that.
ClipPtr ResolveClip(std::string_view name) { return Resolver() ? Resolver()(name) : nullptr; }

// ---------------------------------------------------------------- AudioSource

void AudioSource::Play() {
  // A source without a clip is silently ignored here, whereas PlayOneShot warns about a missing
  // one.
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    log::Warnf("AudioSource on '", gameObject()->path(), "' is disabled: cannot play '", clip->name,
               "'");
    return;
  }
  CurrentAudioBackend().Play(*this);
}

void AudioSource::Stop() {
  // A disabled source needs no stop, since OnDisable has already released its sounds.
  if (isActiveAndEnabled()) CurrentAudioBackend().Stop(*this);
}

void AudioSource::PlayOneShot(const ClipPtr& shot, float volumeScale) {
  if (!shot) {
    log::Warnf("AudioSource on '", gameObject()->path(), "': one-shot without a clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    log::Warnf("AudioSource on '", gameObject()->path(), "' is disabled: cannot play '", shot->name,
               "'");
    return;
  }
  CurrentAudioBackend().PlayOneShot(*this, shot, volumeScale);
}

bool AudioSource::isPlaying() const {
  return isActiveAndEnabled() && CurrentAudioBackend().IsPlaying(*this);
}

// While the source is disabled only the flag changes; the backend reads it when the next sound
// starts.
void AudioSource::set_mute(bool on) {
  if (mute_ == on) return;
  mute_ = on;
  if (isActiveAndEnabled()) CurrentAudioBackend().MuteChanged(*this);
}

// Runs at every enable, so a source switched off and on again starts its clip from the beginning.
void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

// Has no enabled check, unlike the calls above, because the source may already count as disabled
// here.
void AudioSource::OnDisable() { CurrentAudioBackend().Release(*this); }

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("clipVolume", &AudioSource::clipVolume);
  // Mute goes through its setter so that what is already sounding follows it.
  t.info().fields.push_back(FieldInfo{
      "mute",
      [](const void* self) {
        // The pointer is taken as a Component first and then downcast, so that any offset between
        // base and derived object is handled.
        return Value(static_cast<const AudioSource*>(static_cast<const Component*>(self))->mute());
      },
      [](void* self, const Value& v) {
        bool on = false;
        // A value that does not convert to bool leaves the mute flag as it was.
        if (!ValueTraits<bool>::From(v, on)) return false;
        static_cast<AudioSource*>(static_cast<Component*>(self))->set_mute(on);
        return true;
      }});
  t.Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Property("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("PlayOneShot", &AudioSource::PlayOneShot)
      .Op("isPlaying", &AudioSource::isPlaying);
}

RL_REGISTER(AudioSource);

}  // namespace rl
