// What sound costs: one audio callback's mix with many voices (it must stay far below the
// 11.6 ms a 512-frame buffer lasts), generating every clip at start-up, and the per-frame
// volume pass over many playing sources.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/clip_synth.h"
#include "engine/audio/mixer.h"
#include "engine/audio_source/device_audio_backend.h"
#include "engine/core/world.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"

namespace rl::audio {
namespace {

constexpr int kCallbackFrames = 512;

/// A device that only holds its voices; the mix runs when the benchmark asks.
class HeldDevice final : public AudioDevice {
 public:
  VoiceId Play(ClipPtr clip, float volume, bool loop) override {
    return mixer.Play(std::move(clip), volume, loop);
  }
  void Stop(VoiceId voice) override { mixer.Stop(voice); }
  void SetVolume(VoiceId voice, float volume) override { mixer.SetVolume(voice, volume); }
  void SetMuted(VoiceId voice, bool muted) override { mixer.SetMuted(voice, muted); }
  bool IsPlaying(VoiceId voice) const override { return mixer.IsPlaying(voice); }
  void SetMasterVolume(float volume) override { mixer.SetMasterVolume(volume); }
  void StopAll() override { mixer.StopAll(); }
  Mixer mixer;
};

void MixCallback(benchmark::State& state) {
  Mixer mixer;
  const ClipPtr music = MakeClip("music_level");
  const ClipPtr shot = MakeClip("sniper_shot");
  const ClipPtr odd_rate = [] {  // a clip at another rate, so resampling is paid for
    auto c = std::make_shared<AudioClip>(*MakeClip("explosion"));
    c->sample_rate = 22050;
    return c;
  }();
  const int voices = static_cast<int>(state.range(0));
  for (int i = 0; i < voices; ++i) {
    const ClipPtr& c = i == 0 ? music : (i % 3 == 0 ? odd_rate : shot);
    mixer.Play(c, 0.3f, true);
  }
  std::vector<float> out(2 * kCallbackFrames);
  for (auto _ : state) {
    mixer.Mix(out.data(), kCallbackFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = voices;
  state.SetItemsProcessed(state.iterations() * kCallbackFrames);
}
BENCHMARK(MixCallback)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

void GenerateEveryClip(benchmark::State& state) {
  for (auto _ : state) {
    for (std::string_view name : ClipNames()) benchmark::DoNotOptimize(GenerateClip(name));
  }
  state.counters["clips"] = static_cast<double>(ClipNames().size());
}
BENCHMARK(GenerateEveryClip)->Unit(benchmark::kMillisecond);

void BackendFrameSync(benchmark::State& state) {
  World world;
  HeldDevice device;
  DeviceAudioBackend backend(device);
  AudioBackend* before = SetAudioBackend(&backend);
  const ClipPtr clip = MakeClip("music_menu");
  std::vector<AudioSource*> sources;
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = GameObject::Create("source")->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = true;  // plays on awake
    s->PlayOneShot(clip);
    sources.push_back(s);
  }
  float volume = 1.0f;
  for (auto _ : state) {
    volume = volume > 0.5f ? 0.4f : 0.9f;  // every voice changes level every frame
    for (AudioSource* s : sources) s->volume = volume;
    backend.Sync();
  }
  SetAudioBackend(before);
  state.counters["sources"] = static_cast<double>(sources.size());
}
BENCHMARK(BackendFrameSync)->Arg(16)->Arg(128);

}  // namespace
}  // namespace rl::audio
