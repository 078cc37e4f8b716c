#pragma once
// What a runner installs for sound: the generated clips by name, and in windowed runs the SDL
// device that every audio source plays through.
#include <memory>
#include <string>

#include "engine/audio_source/device_audio_backend.h"
#include "engine/core/world.h"
#include "platform/audio_clip.h"

namespace rl::audio {

/// Makes ResolveClip (scene builders, data loaders, the scenario driver) find every clip of the
/// synth by its name. Both runners call it before the first scene is built; headless runs keep
/// the recording backend, so this is all the sound they need.
void InstallClipLibrary();

/// The windowed game's sound. While it lives, every audio source plays on its device.
class AudioService {
 public:
  /// Stops every voice, gives the sources back to the backend they had before and leaves the
  /// world's frame.
  ~AudioService();
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  AudioDevice& device() { return *device_; }
  DeviceAudioBackend& backend() { return backend_; }

 private:
  friend std::unique_ptr<AudioService> InstallAudio(World&, std::unique_ptr<AudioDevice>, int);
  AudioService(World& world, std::unique_ptr<AudioDevice> device);

  World& world_;
  std::unique_ptr<AudioDevice> device_;
  DeviceAudioBackend backend_;
  AudioBackend* previous_ = nullptr;
};

/// Installs sound for a windowed run on `device` (null: the SDL device, which falls back to
/// SDL's silent dummy driver when there is no sound output, with one warning). Sets the backend
/// of every audio source, joins the world's frame (volume changes are applied in the render
/// phase), installs the clip library and generates every clip on up to `prewarmThreads`
/// threads (0: generate each on first use). Call it before the first scene is built.
std::unique_ptr<AudioService> InstallAudio(World& world, std::unique_ptr<AudioDevice> device = {},
                                           int prewarmThreads = 4);

}  // namespace rl::audio
