/*
 * Wires generated clips and an output device into the engine: clip names resolve through the
 * synth's cache, and the global audio backend is swapped for exactly as long as the returned
 * service lives.
 */
#include "engine/audio/audio_service.h"

#include "engine/audio/clip_synth.h"
#include "engine/audio/sdl/sdl_audio_device.h"
#include "platform/audio_source.h"
#include "platform/log.h"

namespace rl::audio {

void InstallClipLibrary() {
  SetClipResolver([](std::string_view name) { return MakeClip(name); });
}

// backend_ binds to *device_, not to the moved-from parameter, so device_ must stay declared
// before backend_.
AudioService::AudioService(World& world, std::unique_ptr<AudioDevice> device)
    : world_(world), device_(std::move(device)), backend_(*device_) {
  previous_ = SetAudioBackend(&backend_);
  world_.AddService(&backend_);
}

AudioService::~AudioService() {
  world_.RemoveService(&backend_);
  // Sources still alive fall back to the previous backend; their voices here stop with ours.
  SetAudioBackend(previous_);
}

std::unique_ptr<AudioService> InstallAudio(World& world, std::unique_ptr<AudioDevice> device,
                                           int prewarmThreads) {
  if (!device) {
    auto sdl = std::make_unique<SdlAudioDevice>();
    log::Infof("audio: ", sdl->driver().empty() ? std::string("no driver") : sdl->driver());
    device = std::move(sdl);
  }
  InstallClipLibrary();
  // Blocks until the clips are made; the caller works too, so 4 means three extra threads.
  if (prewarmThreads > 0) PrewarmClips(prewarmThreads);
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<AudioService>(new AudioService(world, std::move(device)));
}

}  // namespace rl::audio
