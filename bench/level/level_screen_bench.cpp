// A level as the player sees it, drawn: mission 1 level 1 with its HUD (the control discs,
// the stick, the timer plate) at 1280x720 through the real GL renderer (SDL's offscreen driver
// unless SDL_VIDEODRIVER says otherwise), and the pause panel over it. Run pinned to two cores
// in software GL (LP_NUM_THREADS=2 taskset -c 0,1) to compare with the 60 fps budget. The
// "InArabic" and "InChinese" runs show the texts translated (Arabic shaped right to left,
// Chinese from the fallback font). "WithSubtitle" keeps a two-line subtitle on its plate.
// "UnderFire" takes a blow from ahead and to the left three times a second, so the red washes
// at two edges, the marks round the crosshair and the pain tint are always on screen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_window.h"
#include "content/scenes.h"
#include "core/game_controller.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "flow/subtitles.h"
#include "kit/fps/fps_player.h"
#include "level/flow_controller.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace rl {
namespace {

struct DrawnLevel {
  log::Capture quiet;
  std::unique_ptr<PrefStore> prefs = OpenMemoryPrefStore();
  World world;
  std::unique_ptr<PhysicsService> physics;
  std::unique_ptr<NavigationService> navigation;
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<SceneRenderer> scene;
  std::unique_ptr<ui::UiSystem> ui;
  std::string error;

  explicit DrawnLevel(const char* language) {
    Prefs::SetStore(prefs.get());
    Prefs::SetString("setlanguage", language);
    world.MakeCurrent();
    if (!OpenBenchWindow(window, renderer, error)) return;
    Camera::set_screenSize({1280, 720});
    ui::SetScreenSize(1280, 720);
    physics = InstallPhysics(world);
    navigation = InstallNavigation(world);
    scene = std::make_unique<SceneRenderer>(renderer.get());
    ui = ui::InstallUi(world, scene.get(), renderer.get());
    world.AddService(scene.get());
    RegisterScenes(world);
    Game_Controller::Instance()->selected_Mission = 1;
    Game_Controller::Instance()->selected_Level = 1;
    world.LoadSceneNow(world.SceneIndex("GameePlay"));
    world.RunFor(0.1);
    if (GameObject* hud = GameObject::Find("HUD"))
      if (Transform* skip = hud->transform()->Find("Skip"))
        if (auto* b = skip->gameObject()->GetComponent<ui::Button>()) b->Click();
    world.RunFor(2.0);  // the level has started: the HUD and the stick are up
  }
  ~DrawnLevel() {
    if (scene) world.RemoveService(scene.get());
    ui.reset();
    scene.reset();
    navigation.reset();
    physics.reset();
    renderer.reset();
    window.reset();
    Prefs::SetStore(nullptr);
  }
};

void Frames(benchmark::State& state, bool paused, const char* language = "English",
            bool subtitle = false, bool underFire = false) {
  DrawnLevel level(language);
  if (!level.renderer) {
    state.SkipWithError(("no GL: " + level.error).c_str());
    return;
  }
  if (subtitle &&
      !Subtitles::Show("Ridgeline, the cave depots are guarded day and night. Blow the barred "
                       "door once the first squad is down and clear the rest.",
                       1e6, SubtitleKind::Briefing)) {
    state.SkipWithError("no subtitle line in the level");
    return;
  }
  if (paused)
    if (UIController* flow = Game_Controller::Instance()->ref_UIController.get()) flow->PauseNow();
  GameObject* body = GameObject::Find("Player_Controller");
  FPSPlayer* player = body ? body->GetComponent<FPSPlayer>() : nullptr;
  if (underFire && !player) {
    state.SkipWithError("no player in the level");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    if (underFire && frame++ % 20 == 0) {
      player->HealPlayer(1.0f);
      const float bearing = glm::radians(player->yaw() - 45.0f);
      player->ApplyDamageFrom(1.0f, player->transform()->position() +
                                        10.0f * glm::vec3(std::sin(bearing), 0, std::cos(bearing)));
    }
    level.world.Frame(1.0 / 60.0);
    level.window->Present();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void LevelWithHud(benchmark::State& state) { Frames(state, false); }
void LevelPaused(benchmark::State& state) { Frames(state, true); }
void LevelWithHudInArabic(benchmark::State& state) { Frames(state, false, "Arabic"); }
void LevelPausedInChinese(benchmark::State& state) { Frames(state, true, "Chinese"); }
void LevelWithHudWithSubtitle(benchmark::State& state) { Frames(state, false, "English", true); }
void LevelWithHudUnderFire(benchmark::State& state) {
  Frames(state, false, "English", false, true);
}

BENCHMARK(LevelWithHud)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(LevelPaused)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LevelWithHudInArabic)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(LevelPausedInChinese)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LevelWithHudWithSubtitle)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(LevelWithHudUnderFire)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace rl
