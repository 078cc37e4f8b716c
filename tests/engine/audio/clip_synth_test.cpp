#include "engine/audio/clip_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <thread>

namespace rl::audio {
namespace {

// The names the game's sound controller, weapons and screens are wired to.
const char* const kRequiredNames[] = {
    "rifle_shot",   "pistol_shot",  "sniper_shot",  "shotgun_shot",   "empty_click",
    "reload",       "button_click", "explosion",    "cage_hit",       "head_shot",
    "bomb_planted", "bomb_defused", "enemy_wins",   "level_complete", "level_failed",
    "music_menu",   "music_level",  "music_loading"};

float Peak(const AudioClip& c) {
  float peak = 0.f;
  for (float s : c.samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

float Rms(const AudioClip& c) {
  double sum = 0;
  for (float s : c.samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / std::max<size_t>(1, c.samples.size())));
}

TEST(ClipSynth, EveryNameGivesAnAudibleCleanClip) {
  for (std::string_view name : ClipNames()) {
    SCOPED_TRACE(std::string(name));
    ClipPtr clip = MakeClip(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sample_rate, 44100);
    ASSERT_FALSE(clip->samples.empty());
    for (float s : clip->samples) {
      ASSERT_TRUE(std::isfinite(s));
      ASSERT_LE(std::fabs(s), 1.f);
    }
    EXPECT_GT(Peak(*clip), 0.3f);
    EXPECT_GT(Rms(*clip), 0.02f);
  }
}

TEST(ClipSynth, NamesAreUniqueAndCoverWhatTheGamePlays) {
  const auto& names = ClipNames();
  const std::set<std::string_view> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size());
  for (const char* required : kRequiredNames) EXPECT_TRUE(unique.count(required)) << required;
}

TEST(ClipSynth, FamiliesHoldTheirNumberedVariantsInOrder) {
  struct Case {
    const char* family;
    size_t at_least;
  } cases[] = {{"whistle", 3}, {"alert", 3}, {"death", 3}, {"voice_over", 8}, {"hostage", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    const std::vector<ClipPtr> clips = MakeClipFamily(c.family);
    ASSERT_GE(clips.size(), c.at_least);
    for (size_t i = 0; i < clips.size(); ++i) {
      EXPECT_EQ(clips[i]->name, std::string(c.family) + "_" + std::to_string(i + 1));
      for (size_t j = 0; j < i; ++j)
        EXPECT_NE(clips[i]->samples, clips[j]->samples) << i << " vs " << j;
    }
  }
  EXPECT_TRUE(MakeClipFamily("no_such_family").empty());
}

TEST(ClipSynth, UnknownNameGivesNothing) {
  EXPECT_EQ(MakeClip("no_such_clip"), nullptr);
  EXPECT_EQ(MakeClip(""), nullptr);
  EXPECT_EQ(GenerateClip("rifle"), nullptr);  // names match whole
}

TEST(ClipSynth, GenerationIsDeterministic) {
  for (std::string_view name : ClipNames()) {
    SCOPED_TRACE(std::string(name));
    const auto a = GenerateClip(name);
    const auto b = GenerateClip(name);
    ASSERT_EQ(a->samples.size(), b->samples.size());
    EXPECT_EQ(0,
              std::memcmp(a->samples.data(), b->samples.data(), a->samples.size() * sizeof(float)));
  }
}

TEST(ClipSynth, LengthsSuitTheirUse) {
  struct Case {
    const char* name;
    double min_s, max_s;
  } cases[] = {
      {"button_click", 0.02, 0.15}, {"empty_click", 0.03, 0.2},   {"pistol_shot", 0.15, 0.6},
      {"rifle_shot", 0.2, 0.8},     {"shotgun_shot", 0.3, 1.2},   {"sniper_shot", 0.6, 2.5},
      {"reload", 0.5, 2.0},         {"explosion", 1.0, 3.5},      {"head_shot", 0.2, 1.5},
      {"cage_hit", 0.3, 1.5},       {"bomb_planted", 0.5, 2.0},   {"bomb_defused", 0.5, 2.0},
      {"alert_1", 0.2, 1.0},        {"death_1", 0.4, 2.0},        {"voice_over_1", 0.5, 2.5},
      {"hostage_1", 0.4, 2.0},      {"whistle_1", 0.3, 1.5},      {"level_complete", 1.5, 5.0},
      {"level_failed", 1.5, 5.0},   {"enemy_wins", 1.0, 4.0},     {"music_menu", 8.0, 16.0},
      {"music_level", 8.0, 16.0},   {"music_loading", 6.0, 16.0},
  };
  for (const Case& c : cases) {
    ClipPtr clip = MakeClip(c.name);
    ASSERT_TRUE(clip) << c.name;
    EXPECT_GE(clip->length(), c.min_s) << c.name;
    EXPECT_LE(clip->length(), c.max_s) << c.name;
  }
}

TEST(ClipSynth, MusicLoopsJoinWithoutAClick) {
  for (const char* name : {"music_menu", "music_level", "music_loading", "coin_count"}) {
    ClipPtr clip = MakeClip(name);
    ASSERT_TRUE(clip) << name;
    const std::vector<float>& s = clip->samples;
    // The step from the last frame to the first must be no bigger than steps inside the loop.
    float typical = 0.f;
    for (size_t i = 1; i < s.size(); ++i) typical = std::max(typical, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), typical) << name;
    // And the first frame is not a fade-in from silence, which would pulse at every repeat.
    float opening = 0.f;
    for (size_t i = 0; i < 64; ++i) opening = std::max(opening, std::fabs(s[i]));
    EXPECT_GT(opening, 0.01f) << name;
  }
}

TEST(ClipSynth, CacheSharesOneCopyAcrossThreads) {
  ClipPtr seen[4];
  std::thread threads[4];
  for (int i = 0; i < 4; ++i)
    threads[i] = std::thread([&seen, i] { seen[i] = MakeClip("explosion"); });
  for (auto& t : threads) t.join();
  for (const ClipPtr& c : seen) EXPECT_EQ(c, seen[0]);
  EXPECT_EQ(MakeClip("explosion"), seen[0]);
}

TEST(ClipSynth, ClipsMadeInParallelMatchClipsMadeAlone) {
  PrewarmClips(3);
  for (std::string_view name : ClipNames()) {
    EXPECT_EQ(MakeClip(name)->samples, GenerateClip(name)->samples) << name;
  }
}

}  // namespace
}  // namespace rl::audio
