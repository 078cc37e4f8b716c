#include "engine/audio/sdl/sdl_audio_device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/clip_synth.h"
#include "platform/log.h"
#include "scoped_env.h"

namespace rl::audio {
namespace {

/// Waits up to `seconds` of real time for the voice to finish; true if it did.
bool WaitUntilDone(const AudioDevice& device, VoiceId voice, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (device.IsPlaying(voice)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::string TempPath(const char* stem) {
  return testing::TempDir() + stem + std::to_string(getpid()) + ".raw";
}

TEST(SdlAudioDevice, DummyDriverOpensAndPlaysClipsToTheirEnd) {
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  log::Capture capture;
  SdlAudioDevice device;
  EXPECT_EQ(capture.Count(log::Level::Warning), 0);
  ASSERT_TRUE(device.is_open());
  EXPECT_EQ(device.driver(), "dummy");

  const VoiceId shot = device.Play(MakeClip("button_click"), 1.f, false);
  const VoiceId music = device.Play(MakeClip("coin_count"), 0.5f, true);
  ASSERT_NE(shot, kNoVoice);
  ASSERT_NE(music, kNoVoice);
  // The dummy driver pulls the mix in real time, so the one-shot ends by itself.
  EXPECT_TRUE(WaitUntilDone(device, shot, 5.0));
  EXPECT_TRUE(device.IsPlaying(music));
  device.SetMuted(music, true);
  device.SetVolume(music, 0.2f);
  device.SetMasterVolume(0.5f);
  EXPECT_TRUE(device.IsPlaying(music));
  device.Stop(music);
  EXPECT_FALSE(device.IsPlaying(music));
  device.Play(MakeClip("explosion"), 1.f, false);
  device.StopAll();
}

TEST(SdlAudioDevice, MissingDriverFallsBackToDummyWithOneWarning) {
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "no_such_driver");
  log::Capture capture;
  SdlAudioDevice device;
  EXPECT_TRUE(device.is_open());
  EXPECT_EQ(device.driver(), "dummy");
  EXPECT_EQ(capture.Count(log::Level::Warning), 1);
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.Contains("dummy"));
  const VoiceId v = device.Play(MakeClip("button_click"), 1.f, false);
  EXPECT_TRUE(WaitUntilDone(device, v, 5.0));
}

TEST(SdlAudioDevice, DeviceThatWillNotOpenFallsBackToDummy) {
  // The disk driver starts but cannot open its output file.
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "disk");
  env.Set("SDL_DISKAUDIOFILE", "/nonexistent-dir/ridgeline/out.raw");
  log::Capture capture;
  SdlAudioDevice device;
  EXPECT_TRUE(device.is_open());
  EXPECT_EQ(device.driver(), "dummy");
  EXPECT_EQ(capture.Count(log::Level::Warning), 1);
  EXPECT_EQ(capture.Count(log::Level::Error), 0);
}

TEST(SdlAudioDevice, DiskDriverRecordsTheMix) {
  const std::string path = TempPath("ridgeline_disk_audio_");
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "disk");
  env.Set("SDL_DISKAUDIOFILE", path);
  ClipPtr clip = MakeClip("head_shot");
  {
    log::Capture capture;
    SdlAudioDevice device;
    if (!device.is_open() || device.driver() != "disk") {
      GTEST_SKIP() << "SDL's disk audio driver is not available here (driver '" << device.driver()
                   << "')";
    }
    // Half volume keeps the mix below the limiter, so the file holds the clip's own shape.
    const VoiceId v = device.Play(clip, 0.5f, false);
    ASSERT_NE(v, kNoVoice);
    ASSERT_TRUE(WaitUntilDone(device, v, 10.0));
  }  // closing the device flushes and closes the file

  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::vector<float> frames;
  float s;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) frames.push_back(s);
  in.close();
  std::remove(path.c_str());

  // Float stereo: at least the clip's length of frames, both channels, its peak reproduced.
  ASSERT_GE(frames.size(), 2 * clip->frames());
  float peak = 0.f, clip_peak = 0.f;
  for (float v : frames) {
    ASSERT_TRUE(std::isfinite(v));
    peak = std::max(peak, std::fabs(v));
  }
  for (float v : clip->Samples()) clip_peak = std::max(clip_peak, std::fabs(v));
  EXPECT_NEAR(peak, 0.5f * clip_peak, 0.005f);
}

}  // namespace
}  // namespace rl::audio
