#include "engine/audio/clip_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace rl::audio {
namespace {

// The names the game's sound controller, weapons, player, screens and scenes are wired to.
const char* const kRequiredNames[] = {"rifle_shot",
                                      "pistol_shot",
                                      "sniper_shot",
                                      "shotgun_shot",
                                      "enemy_shot",
                                      "empty_click",
                                      "reload",
                                      "weapon_switch",
                                      "scope_zoom",
                                      "grenade_pin",
                                      "grenade_bounce",
                                      "button_click",
                                      "explosion",
                                      "cage_hit",
                                      "head_shot",
                                      "bomb_planted",
                                      "bomb_defused",
                                      "enemy_wins",
                                      "level_complete",
                                      "level_failed",
                                      "land",
                                      "pickup",
                                      "medikit",
                                      "vo_level_start",
                                      "vo_mission_complete",
                                      "vo_mission_failed",
                                      "level_complete_voice",
                                      "level_failed_voice",
                                      "splash",
                                      "coin_count",
                                      "civilian_interaction",
                                      "music_menu",
                                      "music_level",
                                      "music_loading"};

float Peak(const AudioClip& c) {
  float peak = 0.f;
  for (float s : c.Samples()) peak = std::max(peak, std::fabs(s));
  return peak;
}

float Rms(const AudioClip& c) {
  double sum = 0;
  for (float s : c.Samples()) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / std::max<size_t>(1, c.frames())));
}

/// Seconds until the clip first reaches half its peak: a few milliseconds for a struck sound.
double AttackSeconds(const AudioClip& c) {
  const float half = 0.5f * Peak(c);
  size_t i = 0;
  while (i < c.frames() && std::fabs(c.Sample(i)) < half) ++i;
  return static_cast<double>(i) / c.sample_rate;
}

/// Seconds until the clip falls for good below 1 % of its peak: how long it rings out.
double RingSeconds(const AudioClip& c) {
  const float floor = 0.01f * Peak(c);
  size_t last = 0;
  for (size_t i = 0; i < c.frames(); ++i)
    if (std::fabs(c.Sample(i)) > floor) last = i;
  return static_cast<double>(last) / c.sample_rate;
}

/// The clip's root-mean-square frequency, from the energy of its slope against its own
/// (exact for a sine): where the weight of its spectrum lies.
double RmsHz(const AudioClip& c) {
  double e = 0, d = 0;
  for (size_t i = 1; i < c.frames(); ++i) {
    const double x = c.Sample(i), dx = x - c.Sample(i - 1);
    e += x * x;
    d += dx * dx;
  }
  return c.sample_rate / M_PI * std::asin(std::min(1.0, std::sqrt(d / e) / 2));
}

struct Pitch {
  double hz = 0;
  double clarity = 0;  // normalised autocorrelation at that period, 1 for a perfect repeat
};

/// The strongest period between 70 and 450 Hz in the loudest 40 ms of the clip: a voice's
/// pitch, and how clearly it is voiced.
Pitch VoicePitch(const AudioClip& c) {
  const std::vector<float> s = c.Samples();
  const size_t window = static_cast<size_t>(0.04 * c.sample_rate);
  const int min_lag = c.sample_rate / 450, max_lag = c.sample_rate / 70;
  if (s.size() < window + max_lag) return {};
  size_t loudest = 0;
  double most = -1;
  for (size_t at = 0; at + window + max_lag < s.size(); at += window / 4) {
    double e = 0;
    for (size_t i = at; i < at + window; ++i) e += s[i] * s[i];
    if (e > most) most = e, loudest = at;
  }
  Pitch best;
  for (int lag = min_lag; lag <= max_lag; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = loudest; i < loudest + window; ++i) {
      xy += s[i] * s[i + lag];
      xx += s[i] * s[i];
      yy += s[i + lag] * s[i + lag];
    }
    const double r = xy / std::sqrt(xx * yy + 1e-12);
    if (r > best.clarity) best = {static_cast<double>(c.sample_rate) / lag, r};
  }
  return best;
}

std::vector<std::string> NamesStartingWith(std::string_view prefix) {
  std::vector<std::string> out;
  for (std::string_view n : ClipNames())
    if (n.substr(0, prefix.size()) == prefix) out.emplace_back(n);
  return out;
}

TEST(ClipSynth, EveryNameGivesAnAudibleCleanClip) {
  for (std::string_view name : ClipNames()) {
    SCOPED_TRACE(std::string(name));
    ClipPtr clip = MakeClip(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sample_rate, 44100);
    ASSERT_FALSE(clip->pcm.empty());
    // Full scale is where a louder sample would have been clipped when it was stored.
    for (std::int16_t s : clip->pcm) ASSERT_LT(std::abs(static_cast<int>(s)), 32767);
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
  } cases[] = {{"whistle", 3}, {"alert", 3},    {"death", 3},  {"voice_over", 8},
               {"hostage", 2}, {"footstep", 4}, {"impact", 3}, {"hurt", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    const std::vector<ClipPtr> clips = MakeClipFamily(c.family);
    ASSERT_GE(clips.size(), c.at_least);
    for (size_t i = 0; i < clips.size(); ++i) {
      EXPECT_EQ(clips[i]->name, std::string(c.family) + "_" + std::to_string(i + 1));
      for (size_t j = 0; j < i; ++j) EXPECT_NE(clips[i]->pcm, clips[j]->pcm) << i << " vs " << j;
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
    EXPECT_EQ(a->pcm, b->pcm);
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

/// How much of `part` is in `whole` from frame `at` on: their normalised correlation over the
/// part's length (1 for the part itself at any loudness, near 0 for unrelated sounds).
double Correlation(const AudioClip& whole, size_t at, const AudioClip& part) {
  double dot = 0, ww = 0, pp = 0;
  for (size_t i = 0; i < part.frames() && at + i < whole.frames(); ++i) {
    const double w = whole.Sample(at + i), p = part.Sample(i);
    dot += w * p;
    ww += w * w;
    pp += p * p;
  }
  return ww > 0 && pp > 0 ? dot / std::sqrt(ww * pp) : 0.0;
}

TEST(ClipSynth, TheLevelsEndVoicesCarryTheCommandsCallOverTheSting) {
  struct Case {
    const char *voice, *sting, *call;
    double at;  ///< seconds into the sting where the call was laid
  } cases[] = {{"level_complete_voice", "level_complete", "vo_mission_complete", 0.8},
               {"level_failed_voice", "level_failed", "vo_mission_failed", 1.3}};
  for (const Case& c : cases) {
    ClipPtr voice = MakeClip(c.voice), sting = MakeClip(c.sting), call = MakeClip(c.call);
    ASSERT_TRUE(voice && sting && call) << c.voice;
    const size_t at = static_cast<size_t>(c.at * voice->sample_rate + 0.5);
    EXPECT_GE(voice->length(), sting->length()) << c.voice << ": the whole sting";
    EXPECT_LE(voice->length(), sting->length() + 1.0) << c.voice << ": no long tail";
    EXPECT_GT(Correlation(*voice, at, *call), 0.6) << c.voice << ": the call is heard";
    EXPECT_LT(std::abs(Correlation(*sting, at, *call)), 0.2) << c.sting << " alone has no call";
    EXPECT_GT(Correlation(*voice, 0, *sting), 0.5) << c.voice << ": the sting is heard";
  }
}

TEST(ClipSynth, MusicLoopsJoinWithoutAClick) {
  for (const char* name : {"music_menu", "music_level", "music_loading", "coin_count"}) {
    ClipPtr clip = MakeClip(name);
    ASSERT_TRUE(clip) << name;
    const std::vector<float> s = clip->Samples();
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

TEST(ClipSynth, StruckSoundsHitAtOnce) {
  std::vector<std::string> names = {"rifle_shot",     "pistol_shot", "sniper_shot",  "shotgun_shot",
                                    "enemy_shot",     "empty_click", "button_click", "explosion",
                                    "grenade_bounce", "land",        "scope_zoom",   "head_shot"};
  for (const char* family : {"footstep_", "impact_"})
    for (std::string& n : NamesStartingWith(family)) names.push_back(std::move(n));
  for (const std::string& name : names) {
    EXPECT_LT(AttackSeconds(*MakeClip(name)), 0.003) << name;
  }
}

TEST(ClipSynth, WeaponClassesRingOutInOrderOfCalibre) {
  // A pistol barks and is gone; a rifle cracks longer; a shotgun booms; a sniper's report rolls
  // back off the hills.
  const char* order[] = {"pistol_shot", "rifle_shot", "shotgun_shot", "sniper_shot"};
  for (int i = 0; i + 1 < 4; ++i) {
    EXPECT_LT(RingSeconds(*MakeClip(order[i])), RingSeconds(*MakeClip(order[i + 1])))
        << order[i] << " vs " << order[i + 1];
  }
  // Heard from afar a rifle is darker than the player's own.
  EXPECT_LT(RmsHz(*MakeClip("enemy_shot")), RmsHz(*MakeClip("rifle_shot")));
  EXPECT_GT(RingSeconds(*MakeClip("explosion")), RingSeconds(*MakeClip("sniper_shot")));
}

TEST(ClipSynth, VoicesAreVoicedAtAHumanPitch) {
  struct Case {
    const char* prefix;
    double min_hz, max_hz;
  } cases[] = {{"alert_", 100, 260},     {"death_", 90, 260}, {"hurt_", 90, 260},
               {"voice_over_", 80, 200}, {"vo_", 75, 200},    {"hostage_", 200, 400},
               {"civilian_", 150, 350}};
  for (const Case& c : cases) {
    const std::vector<std::string> names = NamesStartingWith(c.prefix);
    ASSERT_FALSE(names.empty()) << c.prefix;
    for (const std::string& name : names) {
      const Pitch p = VoicePitch(*MakeClip(name));
      EXPECT_GT(p.clarity, 0.75) << name;
      EXPECT_GE(p.hz, c.min_hz) << name;
      EXPECT_LE(p.hz, c.max_hz) << name;
    }
  }
  // The hostages are heard as other people than the soldiers: higher voices.
  double highest_soldier = 0;
  for (const std::string& n : NamesStartingWith("alert_"))
    highest_soldier = std::max(highest_soldier, VoicePitch(*MakeClip(n)).hz);
  for (const std::string& n : NamesStartingWith("hostage_"))
    EXPECT_GT(VoicePitch(*MakeClip(n)).hz, highest_soldier) << n;
}

TEST(ClipSynth, WhistlesAndRadioCallsSitInTheirBands) {
  // Whistles are high tones; radio calls are speech squeezed through a narrow radio band, so
  // their weight sits well above that of voices heard in the open.
  for (const std::string& n : NamesStartingWith("whistle_")) {
    EXPECT_GT(RmsHz(*MakeClip(n)), 1000) << n;
    EXPECT_LT(RmsHz(*MakeClip(n)), 3000) << n;
  }
  for (const char* prefix : {"voice_over_", "vo_"}) {
    for (const std::string& n : NamesStartingWith(prefix)) {
      EXPECT_GT(RmsHz(*MakeClip(n)), 2 * RmsHz(*MakeClip("death_1"))) << n;
    }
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

TEST(ClipSynth, PrewarmLeavesThePartsOfOtherClipsToARequest) {
  const std::vector<std::string_view> parts = {"level_complete", "level_failed",
                                               "vo_mission_complete", "vo_mission_failed"};
  // Other cases in this process may have asked for a part already: prewarming must not add one.
  std::vector<bool> asked_before;
  for (std::string_view part : parts) asked_before.push_back(ClipIsCached(part));
  PrewarmClips(3);
  for (std::string_view name : ClipNames()) {
    const auto part = std::find(parts.begin(), parts.end(), name);
    const bool cached = ClipIsCached(name);
    if (part == parts.end()) {
      EXPECT_TRUE(cached) << name;
    } else {
      EXPECT_EQ(cached, asked_before[static_cast<std::size_t>(part - parts.begin())]) << name;
    }
  }
  // Asked for, a part is made and kept like any clip.
  const ClipPtr sting = MakeClip("level_complete");
  ASSERT_NE(sting, nullptr);
  EXPECT_TRUE(ClipIsCached("level_complete"));
  EXPECT_EQ(MakeClip("level_complete"), sting);
  EXPECT_FALSE(ClipIsCached("no_such_clip"));
}

TEST(ClipSynth, ClipsMadeInParallelMatchClipsMadeAlone) {
  PrewarmClips(3);
  for (std::string_view name : ClipNames()) {
    EXPECT_EQ(MakeClip(name)->pcm, GenerateClip(name)->pcm) << name;
  }
}

}  // namespace
}  // namespace rl::audio
