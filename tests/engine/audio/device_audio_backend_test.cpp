// Audio sources heard through the device backend, on a mixer the test pulls by hand, so every
// sample that reaches the output can be checked; and the same calls on the recording backend.
#include "engine/audio_source/device_audio_backend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio_source/recording_audio_backend.h"
#include "engine/core/world.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"

namespace rl::audio {
namespace {

constexpr int kRate = AudioClip::kDefaultSampleRate;
constexpr double kFrame = 1.0 / 60;

/// An audio device whose mix advances only when pulled; keeps the left channel of what it mixed.
class PulledDevice final : public AudioDevice {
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

  /// Mixes `frames` more frames and returns them (left channel).
  std::vector<float> Pull(int frames) {
    std::vector<float> stereo(2 * static_cast<size_t>(frames));
    mixer.Mix(stereo.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) left[i] = stereo[2 * i];
    return left;
  }
  /// The output level once ramps have settled: the last of `frames` pulled frames.
  float Settle(int frames = 2 * Mixer::kRampFrames) { return Pull(frames).back(); }

  Mixer mixer{kRate};
};

/// Clips hold 16-bit samples, so a level comes back within a few steps of 1/32767.
constexpr float kLevelTolerance = 1e-4f;

/// A constant-level clip: what the mix holds shows exactly which voices sound, at what gain.
ClipPtr Level(const std::string& name, float level, int frames) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->SetSamples(std::vector<float>(static_cast<size_t>(frames), level));
  return c;
}

class DeviceBackendTest : public ::testing::Test {
 protected:
  DeviceBackendTest() {
    previous_ = SetAudioBackend(&backend);
    world.AddService(&backend);
  }
  ~DeviceBackendTest() override {
    world.RemoveService(&backend);
    SetAudioBackend(previous_);
    AudioListener::set_volume(1.0f);
  }

  AudioSource* Source(const char* name, ClipPtr clip, bool loop = true) {
    World::Batch batch(world);
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->loop = loop;
    s->playOnAwake = false;
    return s;
  }

  World world;
  PulledDevice device;
  DeviceAudioBackend backend{device};
  AudioBackend* previous_ = nullptr;
};

TEST_F(DeviceBackendTest, OneShotOverlaysThePlayingClipAndBothMix) {
  AudioSource* s = Source("gun", Level("music", 0.2f, kRate));
  s->Play();
  EXPECT_NEAR(device.Settle(), 0.2f, kLevelTolerance);
  s->PlayOneShot(Level("bang", 0.3f, 300));
  s->PlayOneShot(Level("bang", 0.1f, 600), 0.5f);  // overlaps the first at half its level
  const std::vector<float> out = device.Pull(800);
  EXPECT_NEAR(out[0], 0.55f, kLevelTolerance);
  EXPECT_NEAR(out[299], 0.55f, kLevelTolerance);
  EXPECT_NEAR(out[300], 0.25f, kLevelTolerance);  // the first one-shot has ended
  EXPECT_NEAR(out[599], 0.25f, kLevelTolerance);
  EXPECT_NEAR(out[600], 0.2f, kLevelTolerance);
  EXPECT_EQ(s->clip->name, "music");
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(backend.voiceCount(*s), 3);
  world.Frame(kFrame);  // the frame forgets the ended one-shots
  EXPECT_EQ(backend.voiceCount(*s), 1);
}

TEST_F(DeviceBackendTest, OneShotsOfManySourcesOverlap) {
  AudioSource* a = Source("a", nullptr);
  AudioSource* b = Source("b", nullptr);
  a->PlayOneShot(Level("x", 0.1f, 1000));
  b->PlayOneShot(Level("y", 0.2f, 1000));
  a->PlayOneShot(Level("z", 0.15f, 1000));
  EXPECT_NEAR(device.Pull(10).back(), 0.45f, kLevelTolerance);
  EXPECT_FALSE(a->isPlaying());  // one-shots do not count as the source's own clip
}

TEST_F(DeviceBackendTest, StopSilencesTheClipButLetsOneShotsFinish) {
  AudioSource* s = Source("radio", Level("song", 0.2f, kRate));
  s->Play();
  s->PlayOneShot(Level("beep", 0.3f, 500));
  device.Pull(100);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  const std::vector<float> out = device.Pull(500);
  EXPECT_NEAR(out[0], 0.3f, kLevelTolerance);  // stopped at once, not faded
  EXPECT_NEAR(out[399], 0.3f, kLevelTolerance);
  EXPECT_NEAR(out[400], 0.0f, kLevelTolerance);
  s->Stop();  // stopping twice is harmless
  // The level-end voice comes on the music's source right after the music stops.
  s->PlayOneShot(Level("voice", 0.25f, 100));
  EXPECT_NEAR(device.Pull(1)[0], 0.25f, kLevelTolerance);
}

TEST_F(DeviceBackendTest, MuteSilencesEveryVoiceOfTheSourceWhileTheyAdvance) {
  // Levels stay below the limiter's, so the mix is the plain sum.
  AudioSource* s = Source("radio", Level("song", 0.2f, kRate));
  AudioSource* other = Source("other", Level("hum", 0.05f, kRate));
  s->Play();
  other->Play();
  s->PlayOneShot(Level("long", 0.2f, 4 * kRate));
  EXPECT_NEAR(device.Settle(), 0.45f, kLevelTolerance);
  s->set_mute(true);
  EXPECT_NEAR(device.Settle(), 0.05f, kLevelTolerance);  // only the other source is left
  EXPECT_TRUE(s->isPlaying());
  s->PlayOneShot(Level("quiet", 0.1f, 100));
  // A one-shot of a muted source never blips.
  EXPECT_NEAR(device.Pull(1)[0], 0.05f, kLevelTolerance);
  s->set_mute(false);
  EXPECT_NEAR(device.Settle(), 0.45f, kLevelTolerance);

  // A muted source that starts its clip is silent from the first frame too.
  s->set_mute(true);
  device.Settle();
  s->clip = Level("other_song", 0.3f, kRate);
  s->Play();
  EXPECT_NEAR(device.Pull(1)[0], 0.05f, kLevelTolerance);
  s->set_mute(false);
  EXPECT_NEAR(device.Settle(), 0.55f, kLevelTolerance);
}

TEST_F(DeviceBackendTest, VolumeChangesReachPlayingVoicesAtTheFrame) {
  AudioSource* s = Source("gun", Level("music", 0.4f, kRate));
  s->volume = 0.5f;
  s->Play();
  s->PlayOneShot(Level("bang", 0.4f, kRate), 0.5f);
  EXPECT_NEAR(device.Settle(), 0.2f + 0.1f, kLevelTolerance);
  s->volume = 0.25f;
  EXPECT_NEAR(device.Settle(), 0.3f, kLevelTolerance);  // not before the frame
  world.Frame(kFrame);
  EXPECT_NEAR(device.Settle(), 0.1f + 0.05f, kLevelTolerance);
  s->volume = 7.0f;  // clamped; the one-shot keeps its own scale
  world.Frame(kFrame);
  EXPECT_NEAR(device.Settle(), 0.4f + 0.2f, kLevelTolerance);
}

TEST_F(DeviceBackendTest, ListenerVolumeScalesTheWholeMix) {
  AudioSource* s = Source("gun", Level("music", 0.4f, kRate));
  s->Play();
  AudioListener::set_volume(0.5f);
  world.Frame(kFrame);
  EXPECT_NEAR(device.Settle(), 0.2f, kLevelTolerance);
  AudioListener::set_volume(-3.0f);
  world.Frame(kFrame);
  EXPECT_NEAR(device.Settle(), 0.0f, kLevelTolerance);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(DeviceBackendTest, ReplacingTheClipMidPlayStartsTheNewOneAlone) {
  AudioSource* s = Source("music", Level("menu", 0.2f, kRate));
  s->Play();
  device.Pull(1000);
  s->clip = Level("level", 0.3f, 2000);
  EXPECT_NEAR(device.Pull(1)[0], 0.2f, kLevelTolerance);  // replacing alone changes nothing yet
  s->loop = false;
  s->Play();
  const std::vector<float> out = device.Pull(2100);
  EXPECT_NEAR(out[0], 0.3f, kLevelTolerance);  // never both
  EXPECT_NEAR(out[1999], 0.3f, kLevelTolerance);
  EXPECT_NEAR(out[2000], 0.0f, kLevelTolerance);  // from its start: it ends after its own length
  world.Frame(kFrame);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(backend.voiceCount(*s), 0);
}

TEST_F(DeviceBackendTest, DisablingOrDestroyingASourceSilencesAllItPlays) {
  AudioSource* a = Source("a", Level("loop", 0.2f, kRate));
  AudioSource* b = Source("b", Level("loop", 0.1f, kRate));
  a->Play();
  a->PlayOneShot(Level("shot", 0.3f, kRate));
  b->Play();
  EXPECT_NEAR(device.Settle(), 0.6f, kLevelTolerance);
  a->gameObject()->SetActive(false);
  EXPECT_EQ(backend.voiceCount(*a), 0);
  EXPECT_NEAR(device.Settle(), 0.1f, kLevelTolerance);
  GameObject::Destroy(b->gameObject());
  world.Frame(kFrame);
  EXPECT_NEAR(device.Settle(), 0.0f, kLevelTolerance);
  EXPECT_EQ(device.mixer.voice_count(), 0);
}

TEST_F(DeviceBackendTest, BackendGoingAwayStopsItsVoices) {
  AudioSource* s = Source("a", Level("loop", 0.2f, kRate));
  {
    DeviceAudioBackend local(device);
    SetAudioBackend(&local);
    s->Play();
    s->PlayOneShot(Level("shot", 0.3f, kRate));
    EXPECT_EQ(device.mixer.voice_count(), 2);
    SetAudioBackend(&backend);
  }
  EXPECT_EQ(device.mixer.voice_count(), 0);
}

// ------------------------------------------------ the recording backend obeys the same calls

/// Pulls a frame's worth of mix each frame, so the device's sound runs in step with the clock.
class MixEachFrame : public FrameService {
 public:
  explicit MixEachFrame(PulledDevice& d) : device_(d) {}
  void OnRender() override {
    carry_ += Time::realFrameTime() * kRate;
    const int n = static_cast<int>(carry_);
    carry_ -= n;
    device_.Pull(n);
  }

 private:
  PulledDevice& device_;
  double carry_ = 0;
};

/// Runs one script of source calls on the given backend; returns isPlaying of each source after
/// each step, as "step:source=0/1" lines.
std::vector<std::string> RunScript(AudioBackend& backend, World& world) {
  AudioBackend* before = SetAudioBackend(&backend);
  std::vector<std::string> seen;
  AudioSource* music;
  AudioSource* shot;
  {
    World::Batch batch(world);
    music = GameObject::Create("music")->AddComponent<AudioSource>();
    music->clip = Level("menu", 0.1f, kRate / 2);  // half a second
    music->playOnAwake = false;
    shot = GameObject::Create("shot")->AddComponent<AudioSource>();
    shot->clip = Level("loop", 0.1f, kRate / 4);
    shot->loop = true;  // plays on awake
  }
  auto note = [&](const char* step) {
    seen.push_back(std::string(step) + ":music=" + (music->isPlaying() ? "1" : "0") +
                   ",shot=" + (shot->isPlaying() ? "1" : "0"));
  };
  note("awake");
  music->Play();
  shot->PlayOneShot(Level("bang", 0.1f, kRate));
  world.RunFor(0.4, kFrame);
  note("0.4s");
  world.RunFor(0.2, kFrame);
  note("0.6s");  // the half-second clip has ended; the loop goes on
  music->Play();
  music->set_mute(true);
  world.RunFor(0.2, kFrame);
  note("muted");  // muted still counts as playing
  music->clip = Level("level", 0.1f, kRate * 2);
  music->Play();
  shot->Stop();
  world.RunFor(0.7, kFrame);
  note("replaced");  // the new clip is longer than the old one was
  shot->gameObject()->SetActive(false);
  note("disabled");
  shot->gameObject()->SetActive(true);
  note("enabled");  // plays on awake again
  music->Stop();
  note("stopped");
  GameObject::Destroy(music->gameObject());
  GameObject::Destroy(shot->gameObject());
  world.Frame(kFrame);
  SetAudioBackend(before);
  return seen;
}

TEST(AudioBackends, RecordingAndDeviceAnswerTheSameCallsAlike) {
  std::vector<std::string> recorded, heard;
  {
    World world;
    RecordingAudioBackend recording;
    recorded = RunScript(recording, world);
    EXPECT_GT(recording.records().size(), 5u);
  }
  {
    World world;
    PulledDevice device;
    DeviceAudioBackend backend(device);
    MixEachFrame mixing(device);
    world.AddService(&backend);
    world.AddService(&mixing);
    heard = RunScript(backend, world);
    world.RemoveService(&mixing);
    world.RemoveService(&backend);
    EXPECT_EQ(device.mixer.voice_count(), 0);
  }
  EXPECT_EQ(recorded,
            (std::vector<std::string>{"awake:music=0,shot=1", "0.4s:music=1,shot=1",
                                      "0.6s:music=0,shot=1", "muted:music=1,shot=1",
                                      "replaced:music=1,shot=0", "disabled:music=1,shot=0",
                                      "enabled:music=1,shot=1", "stopped:music=0,shot=1"}));
  EXPECT_EQ(heard, recorded);
}

}  // namespace
}  // namespace rl::audio
