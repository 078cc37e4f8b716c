#include "engine/audio/mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/log.h"

namespace rl::audio {
namespace {

// The limiter looks at the mix in slices this long and recovers over kReleaseSeconds.
constexpr int kLimiterSlice = 64;
constexpr double kReleaseSeconds = 0.25;

/// Clamps to 0..1; NaN counts as 0 so that a bad value can never reach the output.
float ClampUnit(float v) { return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f; }

/// Identity below the limit level, then bends smoothly towards (never reaching) full scale.
float SoftClip(float x) {
  if (std::isnan(x)) return 0.f;
  const float a = std::fabs(x);
  if (a <= Mixer::kLimitLevel) return x;
  const float room = 1.f - Mixer::kLimitLevel;
  const float bent = Mixer::kLimitLevel + room * std::tanh((a - Mixer::kLimitLevel) / room);
  return std::copysign(std::min(bent, 1.f), x);
}

/// Moves `gain` towards `target` by at most one ramp step.
void Glide(float& gain, float target) {
  constexpr float kStep = 1.f / Mixer::kRampFrames;
  if (gain < target) {
    gain = std::min(target, gain + kStep);
  } else if (gain > target) {
    gain = std::max(target, gain - kStep);
  }
}

}  // namespace

Mixer::Mixer(int output_rate, int max_voices) : output_rate_(output_rate), max_voices_(max_voices) {
  assert(output_rate > 0 && "Mixer needs a positive output rate");
  assert(max_voices > 0 && "Mixer needs room for at least one voice");
  voices_.reserve(static_cast<size_t>(max_voices_));
}

VoiceId Mixer::Play(ClipPtr clip, float volume, bool loop) {
  if (!clip) {
    log::Warn("audio: no clip given to play; nothing played");
    return kNoVoice;
  }
  if (clip->pcm.empty() || clip->sample_rate <= 0) {
    log::Warnf("audio: clip '", clip->name, "' is empty or has no sample rate; nothing played");
    return kNoVoice;
  }
  if (voice_count() >= max_voices_) {
    // Oldest one-shot first: it is the one closest to its end and least likely to be missed.
    auto oldest =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    if (oldest == voices_.end()) {
      log::Warnf("audio: all ", max_voices_, " voices are looping; clip '", clip->name,
                 "' not played");
      return kNoVoice;
    }
    voices_.erase(oldest);
  }
  Voice v;
  v.id = next_id_++;
  v.step = static_cast<double>(clip->sample_rate) / output_rate_;
  v.clip = std::move(clip);
  v.volume = ClampUnit(volume);
  v.gain = v.volume;
  v.loop = loop;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

Mixer::Voice* Mixer::Find(VoiceId voice) {
  if (voice == kNoVoice) return nullptr;
  for (Voice& v : voices_) {
    if (v.id == voice) return &v;
  }
  return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId voice) const {
  return const_cast<Mixer*>(this)->Find(voice);
}

void Mixer::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) {
    // A voice that has not sounded yet takes the new level at once instead of gliding.
    v->volume = ClampUnit(volume);
    if (!v->sounded) v->gain = v->target();
  }
}

void Mixer::SetMuted(VoiceId voice, bool muted) {
  if (Voice* v = Find(voice)) {
    v->muted = muted;
    if (!v->sounded) v->gain = v->target();
  }
}

bool Mixer::IsPlaying(VoiceId voice) const { return Find(voice) != nullptr; }

double Mixer::PositionOf(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->position : -1.0;
}

void Mixer::SetMasterVolume(float volume) { master_ = ClampUnit(volume); }

void Mixer::StopAll() { voices_.clear(); }

bool Mixer::MixVoice(Voice& v, float* out, int frames) {
  const std::vector<std::int16_t>& s = v.clip->pcm;
  constexpr float kToUnit = 1.f / AudioClip::kFullScale;
  const size_t n = s.size();
  const double end = static_cast<double>(n);
  const float target = v.target();
  v.sounded = true;
  for (int i = 0; i < frames; ++i) {
    Glide(v.gain, target);
    const size_t k = static_cast<size_t>(v.position);
    const float frac = static_cast<float>(v.position - static_cast<double>(k));
    float x = static_cast<float>(s[k]);
    if (frac > 0.f) {
      const size_t next = k + 1 < n ? k + 1 : (v.loop ? 0 : k);
      x += frac * (static_cast<float>(s[next]) - x);
    }
    x *= kToUnit;
    out[2 * i] += x * v.gain;
    v.position += v.step;
    if (v.position >= end) {
      if (!v.loop) return false;
      v.position = std::fmod(v.position, end);
    }
  }
  return true;
}

void Mixer::ApplyMasterAndLimiter(float* out, int frames) {
  const float release = static_cast<float>(
      1.0 - std::exp(-kLimiterSlice / (kReleaseSeconds * static_cast<double>(output_rate_))));
  for (int start = 0; start < frames; start += kLimiterSlice) {
    const int n = std::min(kLimiterSlice, frames - start);
    float* slice = out + 2 * start;
    float peak = 0.f;
    for (int i = 0; i < n; ++i) {
      Glide(master_gain_, master_);
      slice[2 * i] *= master_gain_;
      peak = std::max(peak, std::fabs(slice[2 * i]));
    }
    // Recover slowly, but never let this slice's peak pass the limit level.
    const float from = limiter_gain_;
    float to = from + (1.f - from) * release;
    if (peak * to > kLimitLevel) to = kLimitLevel / peak;
    limiter_gain_ = to;
    for (int i = 0; i < n; ++i) {
      const float g = from == to ? to : from + (to - from) * static_cast<float>(i + 1) / n;
      const float y = SoftClip(slice[2 * i] * g);
      slice[2 * i] = y;
      slice[2 * i + 1] = y;
    }
  }
}

void Mixer::Mix(float* out, int frames) {
  assert(frames >= 0 && "Mixer::Mix needs a frame count of zero or more");
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.f);
  // Voices are summed into the left channel; the master stage copies it to the right.
  std::erase_if(voices_, [&](Voice& v) { return !MixVoice(v, out, frames); });
  ApplyMasterAndLimiter(out, frames);
}

}  // namespace rl::audio
