// Frames of real levels as the player sees them: the busiest level of each environment (the
// one with the most soldiers), the gameplay scene with its HUD, weather, the player and 20
// soldiers standing in view, drawn by the GL renderer at 1280x720 with vsync off and every
// frame finished (glFinish), so the time is the real work of game and renderer together.
// Counters: fps; cpu_ms, processor time of every thread of the process per frame (the game's
// thread and the rasteriser's together: on a busy machine a steadier figure than fps, and two
// cores give 33 ms of it per frame at 60 fps); load_ms, building the level's scene and its first
// frame (world shown, navigation mesh baked); peak_mib, the process's peak resident memory so far.
// scene_scale, the share of the window's width the 3D view was drawn at in the end.
// The Land variants leave out one technique each, to show what it costs. The Dynamic ones let
// the 3D view's scale follow the frame time, as free play does on a CPU rasteriser (scripted
// runs and the other variants hold the fixed scale).
//
// Run:  bench_world_render                                   SDL offscreen driver (EGL)
//       LP_NUM_THREADS=2 taskset -c 0,1 bench_world_render   as on a 2-core machine
//       xvfb-run -s "-screen 0 1280x720x24" env SDL_VIDEODRIVER=x11 bench_world_render
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "bench/bench_window.h"
#include "content/level_data.h"
#include "content/scenes.h"
#include "content/soldier_template.h"
#include "core/game_controller.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "engine/scene_render/render_registry.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "level/flow_controller.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/rendering.h"

namespace rl {
namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

/// What a variant leaves out.
enum class Without { Nothing, Shadows, Textures, Weather };

/// The 3D view's scale: the fixed one of scripted runs, or following the frame time as in play.
enum class Scale { Fixed, Dynamic };

double PeakMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0.0;
}

// The level of an environment with the most soldiers, as {mission, level}.
StartSelection Busiest(const std::string& environment) {
  StartSelection best{1, 1};
  int most = -1;
  if (const LevelCatalogue* levels = GameLevels())
    for (const MissionData& m : levels->missions)
      for (const LevelData& l : m.levels)
        if (l.environment == environment && l.totalEnemies > most) {
          most = l.totalEnemies;
          best = {m.number, l.number};
        }
  return best;
}

void LevelFrames(benchmark::State& state, const std::string& environment,
                 Without without = Without::Nothing, Scale scale = Scale::Fixed) {
  BenchDisplay& d = SharedBenchDisplay();
  if (!d.renderer) {
    state.SkipWithError(("no GL window: " + d.error).c_str());
    return;
  }
  log::Capture quiet;
  std::unique_ptr<PrefStore> prefs = OpenMemoryPrefStore();
  Prefs::SetStore(prefs.get());
  double load_ms = 0.0;
  {
    World world;
    world.MakeCurrent();
    auto physics = InstallPhysics(world);
    auto navigation = InstallNavigation(world);
    SceneRenderer scene(d.renderer.get());
    auto ui = ui::InstallUi(world, &scene, d.renderer.get());
    Camera::set_screenSize({1280, 720});
    ui::SetScreenSize(1280, 720);
    world.AddService(&scene);
    RegisterScenes(world);
    int first = 0;
    std::string error;
    const StartSelection level = Busiest(environment);
    if (!PrepareLevelStart(world, level, first, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    world.LoadSceneNow(first);
    world.Frame(1.0 / 60);
    d.renderer->Finish();
    load_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Game_Controller::Instance()->ref_UIController->ButtonClicked("Skip");
    {
      World::Batch batch(world);
      const LevelData* data = GameLevels()->Find(level.mission, level.level);
      const glm::vec2 at = data->playerStart;
      for (int i = 0; i < 20; ++i) {
        SoldierParams p;
        p.name = "Idle" + std::to_string(i);
        p.position = {at.x - 14.0f + 1.5f * static_cast<float>(i), 0.0f,
                      at.y + 12.0f + 2.0f * static_cast<float>(i % 3)};
        p.enemy_alert_Dist = 1.0f;  // they stay calm: the player never comes close
        BuildSoldier(p);
      }
    }
    for (int i = 0; i < 30; ++i) {
      world.Frame(1.0 / 60);
      d.window->Present();
    }
    if (without == Without::Shadows) RenderSettings::shadows.enabled = false;
    if (without == Without::Weather) RenderSettings::weather = Weather{};
    if (without == Without::Textures)
      for (MeshRenderer* m : EnabledMeshRenderers()) m->material.surface = Surface::None;
    d.renderer->SetDynamicSceneScale(scale == Scale::Dynamic);
    // One frame drawn and finished, its time reported to the renderer as play reports it.
    const auto frame = [&] {
      const auto t = std::chrono::steady_clock::now();
      world.Frame(1.0 / 60);
      d.window->Present();
      d.renderer->Finish();
      d.renderer->ReportFrameTime(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count(),
          1000.0 / 60.0);
    };
    // As in play: the scale settles on the frame time first (a few seconds of frames).
    if (scale == Scale::Dynamic)
      for (int i = 0; i < 240; ++i) frame();
    const double cpu_start = CpuSeconds();
    for (auto _ : state) frame();
    state.counters["scene_scale"] = d.renderer->scene_scale();
    d.renderer->SetDynamicSceneScale(false);
    state.counters["cpu_ms"] = (CpuSeconds() - cpu_start) * 1000.0 /
                               static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    const RenderStats& s = d.renderer->stats();
    state.counters["instances_drawn"] = s.instances_drawn;
    state.counters["draw_calls"] = s.draw_calls;
    state.SetLabel(environment + " " + std::to_string(level.mission) + "-" +
                   std::to_string(level.level));
    world.RemoveService(&scene);
    ui.reset();
    navigation.reset();
    physics.reset();
  }
  Prefs::SetStore(nullptr);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["load_ms"] = load_ms;
  state.counters["peak_mib"] = PeakMiB();
}

void BM_Land(benchmark::State& s) { LevelFrames(s, "land"); }
void BM_Cave(benchmark::State& s) { LevelFrames(s, "cave"); }
void BM_BaseLand(benchmark::State& s) { LevelFrames(s, "base_land"); }
void BM_Industry(benchmark::State& s) { LevelFrames(s, "industry"); }
// As in play: the 3D view's scale follows the frame time (held at or above 60 fps where it can).
void BM_LandDynamic(benchmark::State& s) { LevelFrames(s, "land", Without::Nothing, Scale::Dynamic); }
void BM_CaveDynamic(benchmark::State& s) { LevelFrames(s, "cave", Without::Nothing, Scale::Dynamic); }
void BM_BaseLandDynamic(benchmark::State& s) {
  LevelFrames(s, "base_land", Without::Nothing, Scale::Dynamic);
}
void BM_IndustryDynamic(benchmark::State& s) {
  LevelFrames(s, "industry", Without::Nothing, Scale::Dynamic);
}
void BM_LandWithoutShadows(benchmark::State& s) { LevelFrames(s, "land", Without::Shadows); }
void BM_LandWithoutTextures(benchmark::State& s) { LevelFrames(s, "land", Without::Textures); }
void BM_LandWithoutWeather(benchmark::State& s) { LevelFrames(s, "land", Without::Weather); }
BENCHMARK(BM_Land)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Cave)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BaseLand)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Industry)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LandDynamic)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_CaveDynamic)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BaseLandDynamic)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_IndustryDynamic)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LandWithoutShadows)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LandWithoutTextures)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LandWithoutWeather)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace rl
