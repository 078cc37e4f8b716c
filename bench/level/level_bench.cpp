// One frame of a level as the player meets it: the gameplay scene with its HUD, the player,
// and 20 soldiers standing idle in view, with physics, navigation and the interface running
// headless. Reported per frame; the goal is under 1 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/gameplay_scene.h"
#include "content/scenes.h"
#include "content/soldier_template.h"
#include "core/game_controller.h"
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
