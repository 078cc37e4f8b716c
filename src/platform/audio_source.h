#pragma once
// Audio sources: the component the game plays its clips through. What a source
// plays reaches the speakers (or a recording, in tests and headless runs)
// through the engine's audio backend; the game sees only this header.
#include <functional>
#include <string_view>

#include "platform/audio_clip.h"
#include "platform/component.h"

namespace rl {

/// Plays clips on its scene object: one clip of its own (Play/Stop, optionally looping) and any
/// number of one-shots laid over it. A disabled or hidden source plays nothing.
class AudioSource : public Component {
  RL_COMPONENT(AudioSource)
 public:
  /// The clip Play starts; replacing it takes effect at the next Play.
  ClipPtr clip;
  /// 0..1; a change also reaches what the source is already playing, its one-shots included,
  /// by the end of the frame.
  float volume = 1.0f;
  /// 0..1, an extra gain of the clip Play starts only (the one-shots laid over it keep
  /// `volume`), so that music and effects sharing a source can be levelled apart. A change
  /// reaches the playing clip by the end of the frame.
  float clipVolume = 1.0f;
  /// Play's clip starts again from the beginning when it ends.
  bool loop = false;
  /// Play the clip each time the source becomes enabled.
  bool playOnAwake = true;

  /// Starts `clip` from the beginning, replacing what Play started before; nothing without a clip.
  void Play();
  /// Stops what Play started; one-shots already sounding finish by themselves.
  void Stop();
  /// Plays `shot` once over everything else, at volume * volumeScale; the source's clip is kept.
  void PlayOneShot(const ClipPtr& shot, float volumeScale = 1.0f);
  /// True while the clip started by Play sounds (one-shots do not count).
  bool isPlaying() const;

  /// A muted source keeps playing silently, so unmuting resumes where it would be.
  bool mute() const { return mute_; }
  void set_mute(bool on);

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<AudioSource>& t);

 private:
  bool mute_ = false;
};

/// The player's ears: one volume over every source, for the whole process.
class AudioListener {
 public:
  /// 0..1, 1 at start; a change is heard by the end of the frame.
  static float volume();
  static void set_volume(float volume);
};

/// Finds a clip by name for values that travel as text (the scenario driver, data loaders).
using ClipResolver = std::function<ClipPtr(std::string_view name)>;
/// Installs the process-wide resolver (the engine sets its clip library at start-up); an empty
/// function removes it.
void SetClipResolver(ClipResolver resolver);
/// The named clip, or null when no resolver is set or it does not know the name.
ClipPtr ResolveClip(std::string_view name);

/// Clips travel as their name; a text is looked up with ResolveClip, null clears.
template <>
struct ValueTraits<ClipPtr> {
  static Value To(const ClipPtr& c) { return c ? Value(c->name) : Value(); }
  static bool From(const Value& v, ClipPtr& out) {
    if (v.isNull()) {
      out.reset();
      return true;
    }
    if (!v.isString()) return false;
    ClipPtr found = ResolveClip(v.asString());
    if (!found) return false;
    out = std::move(found);
    return true;
  }
};

}  // namespace rl
