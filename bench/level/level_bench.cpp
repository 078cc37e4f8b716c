// One frame of a level as the player meets it: the gameplay scene with its HUD, the player,
// and 20 soldiers standing idle in view, with physics, navigation and the interface running
// headless. Reported per frame; the goal is under 1 ms.
//
// Loading a level, for the busiest level of each environment: the whole scene loaded at once
// and its first frame (world, soldiers, player, interface, the navigation mesh baked on the
// spot), with the world's build and its bake also timed alone; and the surface textures the
// renderer generates once per process. The goal: a level shown and walkable under 0.5 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "content/gameplay_scene.h"
#include "content/level_data.h"
#include "content/scenes.h"
#include "content/soldier_template.h"
#include "content/world_builder.h"
#include "core/game_controller.h"
#include "engine/core/heap.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "engine/render/null/null_renderer.h"
#include "engine/render/surface_textures.h"
#include "engine/ui/ui_system.h"
#include "level/flow_controller.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation_components.h"
#include "platform/prefs.h"

namespace rl {
namespace {

// The game without a window: settings in memory, physics, navigation, the UI and the scenes.
struct HeadlessGame {
  log::Capture quiet;  // scene and bake lines would interleave with the figures
  std::unique_ptr<PrefStore> prefs = OpenMemoryPrefStore();
  World world;
  std::unique_ptr<PhysicsService> physics;
  std::unique_ptr<NavigationService> navigation;
  NullRenderer sprites;
  std::unique_ptr<ui::UiSystem> ui;

  HeadlessGame() {
    Prefs::SetStore(prefs.get());
    world.MakeCurrent();
    physics = InstallPhysics(world);
    navigation = InstallNavigation(world);
    ui = ui::InstallUi(world, nullptr, &sprites);
    RegisterScenes(world);
  }
  ~HeadlessGame() {
    ui.reset();
    navigation.reset();
    physics.reset();
    Prefs::SetStore(nullptr);
  }
};

struct Level : HeadlessGame {
  explicit Level(int idleSoldiers) {
    int first = 0;
    std::string error;
    PrepareLevelStart(world, {1, 1}, first, error);
    world.LoadSceneNow(first);
    world.Frame(1.0 / 60);
    Game_Controller::Instance()->ref_UIController->ButtonClicked("Skip");
    {
      World::Batch batch(world);
      for (int i = 0; i < idleSoldiers; ++i) {
        SoldierParams p;
        p.name = "Idle" + std::to_string(i);
        p.position = {-15.0f + 1.5f * static_cast<float>(i), 0.0f, 10.0f};
        p.enemy_alert_Dist = 1.0f;  // they stay calm: the player never comes close
        BuildSoldier(p);
      }
    }
    for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60);  // the bake and the first wave settle
  }
};

void LevelFrame(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  for (auto _ : state) level.world.Frame(1.0 / 60);
  state.SetLabel(std::to_string(state.range(0)) + " idle soldiers, HUD, player");
}
BENCHMARK(LevelFrame)->Arg(20)->Unit(benchmark::kMicrosecond)->Iterations(600);

double MillisecondsSince(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
      .count();
}

// Arguments: mission, level. Iteration time: the scene loaded at once, its first frame and the
// frames until its navigation mesh is in place (the most of them in `frames`).
void LevelLoad(benchmark::State& state) {
  const int mission = static_cast<int>(state.range(0)), number = static_cast<int>(state.range(1));
  HeadlessGame game;
  World& world = game.world;
  const LevelData* data = nullptr;
  for (const MissionData& m : GameLevels()->missions)
    for (const LevelData& l : m.levels)
      if (m.number == mission && l.number == number) data = &l;
  if (!data) {
    state.SkipWithError("no such level");
    return;
  }
  double build = 0, bake = 0;
  int runs = 0, waited = 0;
  for (auto _ : state) {
    int scene = 0;
    std::string error;
    if (!PrepareLevelStart(world, {mission, number}, scene, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    world.LoadSceneNow(scene);
    // Shown and walkable: the first frame drawn, then frames until the mesh is in place.
    world.Frame(1.0 / 60);
    int frames = 1;
    for (; !game.navigation->CurrentMesh() && frames < 30; ++frames) {
      if (frames == 1)  // past the briefing, as the player taps it away
        Game_Controller::Instance()->ref_UIController->ButtonClicked("Skip");
      world.Frame(1.0 / 60);
    }
    state.PauseTiming();
    if (!game.navigation->CurrentMesh()) {
      state.SkipWithError("no navigation mesh after 30 frames");
      return;
    }
    waited = std::max(waited, frames);
    // The world alone: built, then baked.
    auto begin = std::chrono::steady_clock::now();
    GameObject* root = BuildLevelWorld(*data, "Alone", LevelKeepClear(*data));
    build += MillisecondsSince(begin);
    root->SetActive(true);
    begin = std::chrono::steady_clock::now();
    root->GetComponent<NavMeshSurface>()->BuildNavMesh();
    bake += MillisecondsSince(begin);
    GameObject::Destroy(root);
    world.Frame(1.0 / 60);
    ++runs;
    state.ResumeTiming();
  }
  state.counters["world_build_ms"] = build / runs;
  state.counters["nav_bake_ms"] = bake / runs;
  state.counters["frames"] = waited;
  state.SetLabel(data->environment + ", " + data->variation);
}
BENCHMARK(LevelLoad)
    ->Args({3, 9})   // land
    ->Args({3, 10})  // cave
    ->Args({2, 9})   // base
    ->Args({3, 8})   // industry
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Every surface texture, generated as the renderer does when it starts.
void SurfaceTextures(benchmark::State& state) {
  for (auto _ : state)
    for (int s = 0; s < kSurfaceCount; ++s)
      benchmark::DoNotOptimize(SurfaceTexels(static_cast<Surface>(s)));
}
BENCHMARK(SurfaceTextures)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same set, made on N threads as the renderer's cache makes it (pin with taskset to give
// the threads their own cores: `taskset -c 0,1 bench_level --benchmark_filter=Surface`).
void SurfaceTexturesOnThreads(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(GenerateSurfaceLayers(static_cast<int>(state.range(0))));
  state.SetLabel(std::to_string(SurfaceTextureThreads()) + " cores to run on");
}
BENCHMARK(SurfaceTexturesOnThreads)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
}  // namespace rl

namespace rl {
namespace {

double ResidentMiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0.0;
}

// The long run: one process loads the ten levels of the first mission in turn, again and
// again, playing two seconds of each (the bake included), with the heap set up as the game
// sets it. The resident memory after the first level and after the last one show whether
// anything piles up from level to level; the goal is under 5 % growth after the first level.
void RepeatedLevelLoads(benchmark::State& state) {
  LimitHeapArenas();
  const int loads = static_cast<int>(state.range(0));
  double first = 0.0, round = 0.0, last = 0.0, peak = 0.0;
  for (auto _ : state) {
    HeadlessGame game;
    World& world = game.world;
    for (int i = 0; i < loads; ++i) {
      int scene = 0;
      std::string error;
      if (!PrepareLevelStart(world, {1, 1 + i % 10}, scene, error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      world.LoadSceneNow(scene);
      world.Frame(1.0 / 60);
      if (auto* ui_controller = Game_Controller::Instance()->ref_UIController.get())
        ui_controller->ButtonClicked("Skip");
      for (int f = 0; f < 120; ++f) world.Frame(1.0 / 60);
      const double now = ResidentMiB();
      if (i == 0) first = now;
      if (i == 9) round = now;
      last = now;
      peak = std::max(peak, now);
    }
  }
  state.counters["rss_first_MiB"] = first;
  state.counters["rss_after_10_MiB"] = round;
  state.counters["rss_last_MiB"] = last;
  state.counters["rss_peak_MiB"] = peak;
  state.counters["growth_pct"] = first > 0 ? 100.0 * (last - first) / first : 0.0;
  state.counters["growth_after_10_pct"] = round > 0 ? 100.0 * (last - round) / round : 0.0;
}
BENCHMARK(RepeatedLevelLoads)->Arg(64)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace rl
