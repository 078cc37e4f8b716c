#include "engine/audio/sdl/sdl_audio_device.h"

#include <SDL.h>

#include "platform/log.h"

namespace rl::audio {
namespace {

// 512 frames is about 12 ms at 44100 Hz: short enough that a shot is heard with its muzzle flash.
constexpr Uint16 kCallbackFrames = 512;
constexpr int kChannels = 2;

}  // namespace

SdlAudioDevice::SdlAudioDevice() : mixer_(AudioClip::kDefaultSampleRate) {
  std::string failure;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    subsystem_ = true;
    if (OpenOutput()) return;
  }
  failure = SDL_GetError();
  log::Warnf("audio: no sound output (", failure, "); continuing silently on the dummy driver");
  if (!OpenDummy()) {
    log::Errorf("audio: the dummy driver failed too (", SDL_GetError(), "); the game is mute");
  }
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::OpenOutput() {
  SDL_AudioSpec want{};
  want.freq = AudioClip::kDefaultSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kCallbackFrames;
  want.callback = &SdlAudioDevice::OnAudio;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware wants, so the mixer's format holds.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return false;
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "";
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool SdlAudioDevice::OpenDummy() {
  if (subsystem_) {
    // SDL_AudioInit shuts the failed driver down and starts the named one in its place.
    if (SDL_AudioInit("dummy") != 0) return false;
  } else {
    // The subsystem itself failed (say SDL_AUDIODRIVER names a missing driver): start it again
    // with the dummy driver forced over the environment, then drop the override.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!subsystem_) return false;
  }
  return OpenOutput();
}

void SdlAudioDevice::OnAudio(void* self, std::uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  const int frames = bytes / static_cast<int>(kChannels * sizeof(float));
  std::lock_guard lock(device->mutex_);
  device->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
  device->frames_mixed_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

VoiceId SdlAudioDevice::Play(ClipPtr clip, float volume, bool loop) {
  // With no device nothing would ever advance a voice, so none is started.
  if (!is_open()) return kNoVoice;
  std::lock_guard lock(mutex_);
  return mixer_.Play(std::move(clip), volume, loop);
}

void SdlAudioDevice::Stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  mixer_.Stop(voice);
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  mixer_.SetVolume(voice, volume);
}

void SdlAudioDevice::SetMuted(VoiceId voice, bool muted) {
  std::lock_guard lock(mutex_);
  mixer_.SetMuted(voice, muted);
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return mixer_.IsPlaying(voice);
}

void SdlAudioDevice::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  mixer_.SetMasterVolume(volume);
}

void SdlAudioDevice::StopAll() {
  std::lock_guard lock(mutex_);
  mixer_.StopAll();
}

}  // namespace rl::audio
