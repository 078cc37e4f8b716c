// Frames per second of a played level on the GL renderer at 1280x720, vsync off: the whole
// frame (game logic with the autoplay bot fighting, physics, navigation, the scene turned into
// a render frame, the HUD, the draw, glFinish). One benchmark per level: the plainest level of
// the first mission and the busiest of the last (every kind of enemy, tower guns, guards).
//
// The long run (LongRunThirtyLevels) plays every level of the three missions in turn in one
// process on the same renderer, with the game's heap set-up and its sound clips, and reports the
// resident memory after each level: the goal is under 5 % growth after the first level.
//
// Run:  bench_level_render                                  SDL offscreen driver
//       LP_NUM_THREADS=2 taskset -c 0,1 bench_level_render  as on a 2-core machine
//       bench_level_render --benchmark_filter=LongRun       the long run alone (a few minutes)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/autoplay_bot.h"
#include "bench/bench_window.h"
#include "content/scenes.h"
#include "core/game_controller.h"
#include "engine/audio/audio_service.h"
#include "engine/core/heap.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "level/flow_controller.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/rendering.h"

namespace rl {
namespace {

// The game as the player plays it on the shared display, the bot at the controls: settings in
// memory, physics, navigation, the sounds where asked for, the scene and the UI at 1280x720, and
// the scenes. Members die in reverse order, the settings store last.
struct PlayedGame {
  struct MemoryPrefs {
    std::unique_ptr<PrefStore> store = OpenMemoryPrefStore();
    MemoryPrefs() { Prefs::SetStore(store.get()); }
    ~MemoryPrefs() { Prefs::SetStore(nullptr); }
  };

  enum class Sounds { Off, On };

  BenchDisplay& display;
  MemoryPrefs prefs;
  World world;
  std::unique_ptr<PhysicsService> physics;
  std::unique_ptr<NavigationService> navigation;
  std::unique_ptr<audio::AudioService> audio;
  SceneRenderer scene;
  std::unique_ptr<ui::UiSystem> ui;
  std::optional<AutoplayDirector> bot;

  PlayedGame(BenchDisplay& d, Sounds sounds) : display(d), scene(d.renderer.get()) {
    world.MakeCurrent();
    world.Seed(3);
    physics = InstallPhysics(world);
    navigation = InstallNavigation(world);
    if (sounds == Sounds::On) audio = audio::InstallAudio(world);
    ui = ui::InstallUi(world, &scene, d.renderer.get());
    Camera::set_screenSize({1280, 720});
    ui::SetScreenSize(1280, 720);
    world.AddService(&scene);
    bot.emplace(world);
    RegisterScenes(world);
  }
  ~PlayedGame() { world.RemoveService(&scene); }

  /// Loads the level as the game loads it; false, with `error`, when it does not exist.
  bool Load(StartSelection level, std::string& error) {
    int sceneIndex = 0;
    if (!PrepareLevelStart(world, level, sceneIndex, error)) return false;
    world.LoadSceneNow(sceneIndex);
    return true;
  }

  /// Plays `frames` frames of 1/60 s, each drawn, presented and finished.
  void Draw(int frames) {
    for (int f = 0; f < frames; ++f) {
      world.Frame(1.0 / 60);
      display.window->Present();
      display.renderer->Finish();
    }
  }
};

void PlayedLevel(benchmark::State& state, int mission, int level) {
  BenchDisplay& d = SharedBenchDisplay();
  if (!d.renderer) {
    state.SkipWithError(("no GL window: " + d.error).c_str());
    return;
  }
  log::Capture quiet;
  PlayedGame game(d, PlayedGame::Sounds::Off);
  std::string error;
  game.Load({mission, level}, error);
  for (int i = 0; i < 300; ++i) game.world.Frame(1.0 / 60);  // started, the first wave in the fight
  for (auto _ : state) game.Draw(1);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["instances_drawn"] = d.renderer->stats().instances_drawn;
}

void BM_Mission1Level2(benchmark::State& state) { PlayedLevel(state, 1, 2); }
void BM_Mission3Level10(benchmark::State& state) { PlayedLevel(state, 3, 10); }

double StatusMiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::strtod(line.c_str() + key.size(), nullptr) / 1024.0;
  return 0.0;
}

// Thirty levels (missions 1 to 3, levels 1 to 10) one after another, each loaded as the game
// loads it and played by the bot for `frames` frames of 1/60 s, every frame drawn and finished.
// The resident memory is read after each level, and after the first level played once more at
// the end: growth_pct compares the last level with the first, same_level_growth_pct the first
// level's two visits (what piled up, free of the levels' own sizes).
void LongRunThirtyLevels(benchmark::State& state) {
  LimitHeapArenas();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  BenchDisplay& d = SharedBenchDisplay();
  if (!d.renderer) {
    state.SkipWithError(("no GL window: " + d.error).c_str());
    return;
  }
  const int frames = static_cast<int>(state.range(0));
  double first = 0.0, last = 0.0, highest = 0.0, again = 0.0;
  for (auto _ : state) {
    log::Capture quiet;
    PlayedGame game(d, PlayedGame::Sounds::On);
    for (int i = 0; i < 30; ++i) {
      std::string error;
      if (!game.Load({1 + i / 10, 1 + i % 10}, error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      game.Draw(frames);
      const double now = StatusMiB("VmRSS");
      if (i == 0) first = now;
      last = now;
      highest = std::max(highest, now);
      std::cerr << "level " << 1 + i / 10 << "-" << 1 + i % 10 << ": " << now << " MiB\n";
    }
    // The first level once more: against its first visit, what thirty levels left behind.
    std::string error;
    game.Load({1, 1}, error);
    game.Draw(frames);
    again = StatusMiB("VmRSS");
    std::cerr << "level 1-1 again: " << again << " MiB\n";
  }
  state.counters["rss_first_level_MiB"] = first;
  state.counters["rss_last_level_MiB"] = last;
  state.counters["rss_highest_MiB"] = highest;
  state.counters["peak_MiB"] = StatusMiB("VmHWM");
  state.counters["growth_pct"] = first > 0 ? 100.0 * (last - first) / first : 0.0;
  state.counters["highest_over_first_pct"] = first > 0 ? 100.0 * (highest - first) / first : 0.0;
  state.counters["rss_first_level_again_MiB"] = again;
  state.counters["same_level_growth_pct"] = first > 0 ? 100.0 * (again - first) / first : 0.0;
}

BENCHMARK(BM_Mission1Level2)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_Mission3Level10)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(LongRunThirtyLevels)->Arg(600)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace rl
