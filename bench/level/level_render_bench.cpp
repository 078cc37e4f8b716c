// Frames per second of a played level on the GL renderer at 1280x720, vsync off: the whole
// frame (game logic with the autoplay bot fighting, physics, navigation, the scene turned into
// a render frame, the HUD, the draw, glFinish). One benchmark per level: the plainest level of
// the first mission and the busiest of the last (every kind of enemy, tower guns, guards).
//
// Run:  bench_level_render                                  SDL offscreen driver
//       LP_NUM_THREADS=2 taskset -c 0,1 bench_level_render  as on a 2-core machine
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/autoplay_bot.h"
#include "content/scenes.h"
#include "core/game_controller.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/sdl/window.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "level/flow_controller.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/rendering.h"

namespace rl {
namespace {

struct Display {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  std::string error;
};

Display& GetDisplay() {
  static Display d = [] {
    Display out;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.vsync = false;
    options.hidden = std::string(std::getenv("SDL_VIDEODRIVER")) == "offscreen";
    out.window = Window::Open(options, &out.error);
    if (out.window) out.renderer = GlRenderer::Create(*out.window, &out.error);
    return out;
  }();
  return d;
}

void PlayedLevel(benchmark::State& state, int mission, int level) {
  Display& d = GetDisplay();
  if (!d.renderer) {
    state.SkipWithError(("no GL window: " + d.error).c_str());
    return;
  }
  log::Capture quiet;
  std::unique_ptr<PrefStore> prefs = OpenMemoryPrefStore();
  PlayerPrefs::SetStore(prefs.get());
  {
    World world;
    world.MakeCurrent();
    world.Seed(3);
    auto physics = InstallPhysics(world);
    auto navigation = InstallNavigation(world);
    SceneRenderer scene(d.renderer.get());
    auto ui = ui::InstallUi(world, &scene, d.renderer.get());
    Camera::set_screenSize({1280, 720});
    ui::SetScreenSize(1280, 720);
    world.AddService(&scene);
    AutoplayDirector bot(world);
    RegisterScenes(world);
    int first = 0;
    std::string error;
    PrepareLevelStart(world, {mission, level}, first, error);
    world.LoadSceneNow(first);
    for (int i = 0; i < 300; ++i) world.Frame(1.0 / 60);  // started, the first wave in the fight
    for (auto _ : state) {
      world.Frame(1.0 / 60);
      d.window->Present();
      d.renderer->Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["instances_drawn"] = d.renderer->stats().instances_drawn;
    world.RemoveService(&scene);
  }
  PlayerPrefs::SetStore(nullptr);
}

void BM_Mission1Level2(benchmark::State& state) { PlayedLevel(state, 1, 2); }
void BM_Mission3Level10(benchmark::State& state) { PlayedLevel(state, 3, 10); }

BENCHMARK(BM_Mission1Level2)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_Mission3Level10)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace rl
