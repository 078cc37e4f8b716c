// The installed windowed sound, end to end: audio sources play through the SDL device, whose
// disk driver writes the mixed output to a file the test reads back.
#include "engine/audio/audio_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/sdl/sdl_audio_device.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "scoped_env.h"

namespace rl::audio {
namespace {

constexpr int kRate = AudioClip::kDefaultSampleRate;

ClipPtr Level(const std::string& name, float level, double seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->SetSamples(std::vector<float>(static_cast<size_t>(seconds * kRate), level));
  return c;
}

/// The levels the output held for at least `min_frames` frames running, in order, with
/// neighbours of the same level merged.
std::vector<float> Plateaus(const std::vector<float>& left, size_t min_frames) {
  std::vector<float> out;
  size_t start = 0;
  for (size_t i = 1; i <= left.size(); ++i) {
    if (i < left.size() && std::fabs(left[i] - left[start]) < 1e-4f) continue;
    if (i - start >= min_frames && (out.empty() || std::fabs(out.back() - left[start]) > 1e-4f))
      out.push_back(left[start]);
    start = i;
  }
  return out;
}

TEST(AudioService, SourcesPlayThroughTheSdlDeviceAndMixTogether) {
  const std::string path =
      testing::TempDir() + "ridgeline_service_audio_" + std::to_string(getpid()) + ".raw";
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "disk");
  env.Set("SDL_DISKAUDIOFILE", path);
  World world;
  {
    log::Capture quiet;
    auto service = InstallAudio(world, nullptr, /*prewarmThreads=*/0);
    auto* sdl = dynamic_cast<SdlAudioDevice*>(&service->device());
    ASSERT_NE(sdl, nullptr);
    if (sdl->driver() != "disk") GTEST_SKIP() << "no disk audio driver here: " << sdl->driver();
    EXPECT_EQ(ResolveClip("explosion")->name, "explosion");  // the clip library is installed

    AudioSource* s;
    {
      World::Batch batch(world);
      s = GameObject::Create("music")->AddComponent<AudioSource>();
      s->clip = Level("menu", 0.2f, 1.0);
      s->loop = true;
      s->playOnAwake = false;
    }
    // Each change holds until the output has mixed `ms` more of sound (whatever the machine's
    // load), so its level shows as a plateau.
    auto hold = [&](int ms) {
      const std::uint64_t until =
          sdl->frames_mixed() + static_cast<std::uint64_t>(ms) * kRate / 1000;
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (sdl->frames_mixed() < until && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      world.Frame(1.0 / 60);
    };
    s->Play();
    hold(150);
    s->PlayOneShot(Level("bang", 0.3f, 0.2));  // 0.5 while it lasts, then 0.2 again
    hold(400);
    s->volume = 0.5f;
    world.Frame(1.0 / 60);
    hold(150);
    s->set_mute(true);
    hold(150);
    s->set_mute(false);
    hold(150);
    s->clip = Level("level", -0.25f, 1.0);
    s->Play();
    hold(150);
    s->Stop();
    hold(150);
  }  // closing the device flushes the file

  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::vector<float> left;
  float frame[2];
  while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
    ASSERT_EQ(frame[0], frame[1]);
    left.push_back(frame[0]);
  }
  in.close();
  std::remove(path.c_str());

  std::vector<float> levels = Plateaus(left, 2000);                             // 45 ms or longer
  if (!levels.empty() && levels.front() == 0.0f) levels.erase(levels.begin());  // before Play
  const std::vector<float> expected = {0.2f, 0.5f, 0.2f, 0.1f, 0.0f, 0.1f, -0.125f, 0.0f};
  ASSERT_EQ(levels.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(levels[i], expected[i], 1e-4f) << i;
  // The replaced clip and its successor never sound together (0.1 - 0.125).
  for (float v : left) ASSERT_GT(std::fabs(v + 0.025f), 1e-3f);
}

TEST(AudioService, GoingAwayGivesSourcesBackToTheRecording) {
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  World world;
  AudioSource* s;
  {
    World::Batch batch(world);
    s = GameObject::Create("radio")->AddComponent<AudioSource>();
    s->clip = Level("song", 0.1f, 10.0);
    s->loop = true;
    s->playOnAwake = false;
  }
  AudioBackend* before = &CurrentAudioBackend();
  {
    log::Capture quiet;
    auto service = InstallAudio(world, nullptr, 0);
    EXPECT_EQ(&CurrentAudioBackend(), &service->backend());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
  }
  EXPECT_EQ(&CurrentAudioBackend(), before);
  EXPECT_FALSE(s->isPlaying());  // the recording never heard that Play
  world.Frame(1.0 / 60);         // and the world no longer calls the service
  s->Play();
  EXPECT_TRUE(s->isPlaying());
}

}  // namespace
}  // namespace rl::audio
