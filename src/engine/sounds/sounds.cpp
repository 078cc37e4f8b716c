#include "platform/sounds.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/audio/clip_synth.h"
#include "platform/log.h"

namespace rl {

namespace {

// A tenth of a second of silence: long enough to be a valid clip, short enough to go unheard.
ClipPtr SilenceNamed(std::string_view name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::string(name);
  clip->pcm.assign(static_cast<size_t>(clip->sample_rate / 10), 0);
  return clip;
}

// Warns once per unknown name, however often a scene asks for it.
void WarnUnknown(std::string_view name, std::string_view what) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> warned;
  std::lock_guard lock(mutex);
  if (!warned.emplace(name).second) return;
  log::Warnf("sounds: no ", what, " named '", name, "'");
}

}  // namespace

ClipPtr SoundClip(std::string_view name) {
  if (ClipPtr clip = audio::MakeClip(name)) return clip;
  WarnUnknown(name, "clip");
  return SilenceNamed(name);
}

std::vector<ClipPtr> SoundClipFamily(std::string_view family) {
  std::vector<ClipPtr> clips = audio::MakeClipFamily(family);
  if (clips.empty()) WarnUnknown(family, "clip family");
  return clips;
}

}  // namespace rl
