// One frame of a level as the player meets it: the gameplay scene with its HUD, the player,
// and 20 soldiers standing idle in view, with physics, navigation and the interface running
// headless. Reported per frame; the goal is under 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "content/gameplay_scene.h"
#include "content/scenes.h"
#include "content/soldier_template.h"
#include "core/game_controller.h"
#include "engine/core/heap.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "engine/render/null/null_renderer.h"
#include "engine/ui/ui_system.h"
#include "level/flow_controller.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace rl {
namespace {

struct Level {
  log::Capture quiet;  // scene and bake lines would interleave with the figures
  std::unique_ptr<PrefStore> prefs = OpenMemoryPrefStore();
  World world;
  std::unique_ptr<PhysicsService> physics;
  std::unique_ptr<NavigationService> navigation;
  NullRenderer sprites;
  std::unique_ptr<ui::UiSystem> ui;

  explicit Level(int idleSoldiers) {
    PlayerPrefs::SetStore(prefs.get());
    world.MakeCurrent();
    physics = InstallPhysics(world);
    navigation = InstallNavigation(world);
    ui = ui::InstallUi(world, nullptr, &sprites);
    RegisterScenes(world);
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
  ~Level() {
    ui.reset();
    navigation.reset();
    physics.reset();
    PlayerPrefs::SetStore(nullptr);
  }
};

void LevelFrame(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  for (auto _ : state) level.world.Frame(1.0 / 60);
  state.SetLabel(std::to_string(state.range(0)) + " idle soldiers, HUD, player");
}
BENCHMARK(LevelFrame)->Arg(20)->Unit(benchmark::kMicrosecond)->Iterations(600);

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
    log::Capture quiet;
    auto prefs = OpenMemoryPrefStore();
    PlayerPrefs::SetStore(prefs.get());
    World world;
    world.MakeCurrent();
    auto physics = InstallPhysics(world);
    auto navigation = InstallNavigation(world);
    NullRenderer sprites;
    auto ui = ui::InstallUi(world, nullptr, &sprites);
    RegisterScenes(world);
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
    ui.reset();
    navigation.reset();
    physics.reset();
    PlayerPrefs::SetStore(nullptr);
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
