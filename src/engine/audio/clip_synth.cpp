#include "engine/audio/clip_synth.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/audio/synth/dsp.h"
#include "engine/audio/synth/generators.h"

namespace rl::audio {
namespace {

using Generator = std::function<std::vector<float>()>;

/// How a clip is treated besides being generated on request.
enum class Kind {
  Plain,
  /// A music loop: its notes and float mix take several MiB while it is made, so loops are
  /// made one at a time, whatever the number of threads, to keep the start-up peak down.
  Loop,
  /// Heard only inside another clip (a sting under its call, a call over its sting): not
  /// generated ahead of a request, since nothing plays it on its own.
  Part,
};

struct Entry {
  std::string name;
  Generator make;
  Kind kind = Kind::Plain;
};

/// A sting with the command's radio call over it, from `at` seconds: the music ducks under the
/// words and comes back after them, so the call is heard through the fanfare.
std::vector<float> WithCall(std::vector<float> music, const std::vector<float>& call, double at) {
  namespace s = synth;
  constexpr float kDucked = 0.5f;
  const size_t from = s::Frames(at), to = from + call.size(), ramp = s::Frames(0.08);
  if (music.size() < to + ramp) music.resize(to + ramp, 0.f);
  for (size_t i = from >= ramp ? from - ramp : 0; i < to + ramp; ++i) {
    float k = 1.f;  // how far down the music is ducked, 0..1
    if (i < from)
      k = 1.f - static_cast<float>(from - i) / ramp;
    else if (i >= to)
      k = 1.f - static_cast<float>(i - to) / ramp;
    music[i] *= 1.f - k * (1.f - kDucked);
  }
  s::MixAt(music, call, from);
  s::Normalize(music, 0.9f);
  return music;
}

/// The clip table: one row per name. Families are expanded to numbered rows.
const std::vector<Entry>& Table() {
  static const std::vector<Entry> table = [] {
    namespace s = synth;
    std::vector<Entry> t = {
        {"rifle_shot", s::RifleShot},
        {"pistol_shot", s::PistolShot},
        {"sniper_shot", s::SniperShot},
        {"shotgun_shot", s::ShotgunShot},
        {"empty_click", s::EmptyClick},
        {"reload", s::Reload},
        {"button_click", s::ButtonClick},
        {"explosion", s::Explosion},
        {"cage_hit", s::CageHit},
        {"head_shot", s::HeadShotDing},
        {"bomb_planted", s::BombPlanted},
        {"bomb_defused", s::BombDefused},
        {"enemy_wins", s::EnemyWinsSting},
        {"level_complete", s::LevelCompleteJingle, Kind::Part},
        {"level_failed", s::LevelFailedJingle, Kind::Part},
        {"coin_count", s::CoinCount},
        {"civilian_interaction", s::CivilianInteraction},
        {"enemy_shot", s::EnemyShot},
        {"weapon_switch", s::WeaponSwitch},
        {"scope_zoom", s::ScopeZoom},
        {"grenade_pin", s::GrenadePin},
        {"grenade_bounce", s::GrenadeBounce},
        {"land", s::Land},
        {"pickup", s::Pickup},
        {"medikit", s::Medikit},
        {"vo_level_start", [] { return s::Stinger(s::kStingerLevelStart); }},
        {"vo_mission_complete", [] { return s::Stinger(s::kStingerComplete); }, Kind::Part},
        {"vo_mission_failed", [] { return s::Stinger(s::kStingerFailed); }, Kind::Part},
        // The level's end as the player hears it: the sting, and the command's call over it.
        {"level_complete_voice",
         [] { return WithCall(s::LevelCompleteJingle(), s::Stinger(s::kStingerComplete), 0.8); }},
        {"level_failed_voice",
         [] { return WithCall(s::LevelFailedJingle(), s::Stinger(s::kStingerFailed), 1.3); }},
        {"splash", s::SplashSting},
        {"music_menu", s::MenuMusic, Kind::Loop},
        {"music_level", s::LevelMusic, Kind::Loop},
        {"music_loading", s::LoadingMusic, Kind::Loop},
    };
    auto family = [&t](const char* prefix, int count, std::vector<float> (*make)(int)) {
      for (int i = 0; i < count; ++i) {
        t.push_back(
            {std::string(prefix) + "_" + std::to_string(i + 1), [make, i] { return make(i); }});
      }
    };
    family("whistle", s::kWhistleVariants, s::Whistle);
    family("alert", s::kAlertVariants, s::AlertShout);
    family("death", s::kDeathVariants, s::DeathCry);
    family("voice_over", s::kVoiceOverVariants, s::VoiceOver);
    family("hostage", s::kHostageVariants, s::HostageVoice);
    family("footstep", s::kFootstepVariants, s::Footstep);
    family("impact", s::kImpactVariants, s::BulletImpact);
    family("hurt", s::kHurtVariants, s::PlayerHurt);
    return t;
  }();
  return table;
}

/// Flushes denormal floats to zero while alive. Decaying envelopes and filter tails pass through
/// the denormal range, where x86 arithmetic is a hundred times slower; zero sounds the same.
class DenormalsAsZero {
 public:
#if defined(__SSE__)
  DenormalsAsZero() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040); }  // FTZ | DAZ
  ~DenormalsAsZero() { _mm_setcsr(saved_); }

 private:
  unsigned saved_;
#endif
};

const Entry* FindEntry(std::string_view name) {
  for (const Entry& e : Table()) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}

std::map<std::string, ClipPtr, std::less<>>& Cache() {
  static std::map<std::string, ClipPtr, std::less<>> cache;
  return cache;
}

std::mutex& LoopMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

std::shared_ptr<AudioClip> GenerateClip(std::string_view name) {
  const Entry* e = FindEntry(name);
  if (!e) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  const DenormalsAsZero fast_tails;
  clip->name = e->name;
  clip->sample_rate = synth::kRate;
  std::unique_lock<std::mutex> one_loop_at_a_time;
  if (e->kind == Kind::Loop) one_loop_at_a_time = std::unique_lock(LoopMutex());
  clip->SetSamples(e->make());
  return clip;
}

ClipPtr MakeClip(std::string_view name) {
  {
    std::lock_guard lock(CacheMutex());
    auto it = Cache().find(name);
    if (it != Cache().end()) return it->second;
  }
  // Generated outside the lock so that other clips can be made meanwhile; if two threads race
  // for one name, the first stored copy wins and both get it.
  ClipPtr made = GenerateClip(name);
  if (!made) return nullptr;
  std::lock_guard lock(CacheMutex());
  return Cache().emplace(std::string(name), std::move(made)).first->second;
}

const std::vector<std::string_view>& ClipNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> n;
    for (const Entry& e : Table()) n.push_back(e.name);
    return n;
  }();
  return names;
}

std::vector<ClipPtr> MakeClipFamily(std::string_view family) {
  std::vector<ClipPtr> clips;
  for (int i = 1;; ++i) {
    ClipPtr c = MakeClip(std::string(family) + "_" + std::to_string(i));
    if (!c) return clips;
    clips.push_back(std::move(c));
  }
}

bool ClipIsCached(std::string_view name) {
  std::lock_guard lock(CacheMutex());
  return Cache().find(name) != Cache().end();
}

void PrewarmClips(int threads) {
  std::vector<std::string_view> names;
  for (const Entry& e : Table()) {
    if (e.kind != Kind::Part) names.push_back(e.name);
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < names.size(); i = next++) MakeClip(names[i]);
  };
  const int helpers = std::clamp(threads, 1, 16) - 1;
  std::vector<std::thread> pool;
  for (int i = 0; i < helpers; ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

}  // namespace rl::audio
