// Frames per second of a level in a firefight, drawn by the GL renderer at 1280x720: the
// gameplay scene with its HUD and world, 20 soldiers firing at the player, the player firing
// the assault rifle, and two grenades going off every second. Run with and without the
// effects (muzzle flashes, tracers, impacts, explosions, decals). The goal is 60 fps pinned
// to two cores on the software rasteriser:
//   LP_NUM_THREADS=2 taskset -c 0,1 bench_level_fight
// (SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.)
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "bench/bench_window.h"
#include "content/gameplay_scene.h"
#include "content/scenes.h"
#include "content/soldier_look.h"
#include "content/soldier_template.h"
#include "core/game_controller.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/ui_system.h"
#include "kit/fps/explosive_object.h"
#include "kit/fps/fps_player.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_behavior.h"
#include "kit/fps/weapon_view_model.h"
#include "kit/npc/npc_attack.h"
#include "level/flow_controller.h"
#include "platform/effects.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/ui_controls.h"

namespace rl {
namespace {

struct Fight {
  log::Capture quiet;  // scene and bake lines would interleave with the figures
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<PrefStore> prefs = OpenMemoryPrefStore();
  World world;
  std::unique_ptr<PhysicsService> physics;
  std::unique_ptr<NavigationService> navigation;
  std::unique_ptr<SceneRenderer> scene;
  std::unique_ptr<ui::UiSystem> ui;
  std::string error;
  FPSPlayer* player = nullptr;
  double nextGrenade = 0.0;

  bool Open() { return OpenBenchWindow(window, renderer, error); }

  bool Start() {
    Prefs::SetStore(prefs.get());
    world.MakeCurrent();
    physics = InstallPhysics(world);
    navigation = InstallNavigation(world);
    scene = std::make_unique<SceneRenderer>(renderer.get());
    ui = ui::InstallUi(world, scene.get(), renderer.get());
    world.AddService(scene.get());
    const glm::ivec2 size = window->DrawableSize();
    Camera::set_screenSize(size);
    ui::SetScreenSize(size.x, size.y);
    RegisterScenes(world);
    int first = 0;
    PrepareLevelStart(world, {1, 1}, first, error);
    world.LoadSceneNow(first);
    world.Frame(1.0 / 60);
    // The start button as the player presses it: the level's cover comes down and the player
    // is shown.
    GameObject* skip = GameObject::Find("Skip");
    if (ui::Button* button = skip ? skip->GetComponent<ui::Button>() : nullptr) button->Click();
    for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60);
    player = FindFirst<FPSPlayer>();
    if (!player) {
      error = "the level has no player (" + error + ")";
      return false;
    }
    player->invulnerable = true;
    // Twenty soldiers in an arc 12 to 22 m ahead, fighting from their first frame.
    const Transform* body = player->transform();
    const glm::vec3 at = body->position(), ahead = body->forward(), right = body->right();
    {
      World::Batch batch(world);
      for (int i = 0; i < 20; ++i) {
        SoldierParams p;
        p.name = "Fighter" + std::to_string(i);
        const float side = -9.0f + static_cast<float>(i % 10) * 2.0f;
        const float depth = 12.0f + 10.0f * static_cast<float>(i / 10);
        p.position = glm::vec3(at.x, 0.0f, at.z) + ahead * depth + right * side;
        p.yawDegrees = glm::degrees(std::atan2(-ahead.x, -ahead.z));
        p.status = Enemy_AI_Human::enemyStatus::attacking;
        p.mode = Enemy_AI_Human::enemyMode::aggressive;
        p.firing_dist = 40.0f;
        p.enemy_alert_Dist = 60.0f;
        BuildSoldier(p);
      }
    }
    if (PlayerWeapons* w = player->playerWeapons.get()) {
      if (WeaponBehavior* rifle = w->Weapon(StoreWeaponSlot(1))) rifle->haveWeapon = true;
      w->SelectWeapon(StoreWeaponSlot(1));
    }
    for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
    return true;
  }

  void Effects(bool on) {
    effects::SetEnabled(on);
    effects::Clear();
  }
  /// The reference: no weapon in view and bare soldier figures (no faces or kit details).
  void Bare() {
    if (PlayerWeapons* w = player->playerWeapons.get())
      if (auto* view = w->gameObject()->GetComponent<WeaponViewModel>()) view->set_enabled(false);
    for (SoldierDetailLod* lod : FindObjectsOfTypeAll())
      lod->faceDistance = lod->gearDistance = 0.0f;
  }
  static std::vector<SoldierDetailLod*> FindObjectsOfTypeAll() {
    std::vector<SoldierDetailLod*> out;
    for (GameObject* go : detail::AllLiveObjects())
      if (auto* lod = go->GetComponent<SoldierDetailLod>()) out.push_back(lod);
    return out;
  }

  /// One frame of the fight: the player holds fire (magazine kept full), soldiers fire on
  /// their own, a grenade goes off every half second.
  void Frame() {
    if (PlayerWeapons* w = player->playerWeapons.get())
      if (WeaponBehavior* gun = w->CurrentWeapon()) {
        gun->bulletsLeft = gun->bulletsPerClip;
        gun->ammo = 999;
        gun->FireOneShot();
      }
    if (world.time() >= nextGrenade) {
      nextGrenade = world.time() + 0.5;
      const Transform* body = player->transform();
      const float side = std::fmod(static_cast<float>(world.time()) * 7.0f, 10.0f) - 5.0f;
      ExplosiveObject::SpawnGrenade(
          body->position() + body->forward() * 14.0f + body->right() * side + glm::vec3(0, 0.5f, 0),
          glm::vec3(0.0f), 0.0f, 4.0f, 0.0f);
    }
    world.Frame(1.0 / 60);
    window->Present();
    renderer->Finish();
  }

  ~Fight() {
    effects::SetEnabled(true);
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

void FightFrame(benchmark::State& state) {
  const bool withEffects = state.range(0) == 1;
  const bool bare = state.range(0) == 2;
  Fight fight;
  if (!fight.Open()) {
    state.SkipWithError(("no GL window: " + fight.error).c_str());
    return;
  }
  if (!fight.Start()) {
    state.SkipWithError(fight.error.c_str());
    return;
  }
  fight.Effects(withEffects);
  if (bare) fight.Bare();
  for (int i = 0; i < 30; ++i) fight.Frame();  // the effects fill up
  int particles = 0, instances = 0;
  std::int64_t frames = 0;
  // The whole process's CPU time (every rasteriser thread too): on a busy machine the wall
  // clock measures the neighbours, this measures the work.
  const auto processCpu = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  const double cpuStart = processCpu();
  for (auto _ : state) {
    fight.Frame();
    const RenderStats& s = fight.renderer->stats();
    particles = s.effect_particles;
    instances = s.instances_drawn + s.view_model_instances;
    ++frames;
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  const double cpuPerFrame =
      (processCpu() - cpuStart) / static_cast<double>(std::max<std::int64_t>(frames, 1));
  state.counters["cpu_ms_per_frame"] = cpuPerFrame * 1e3;
  state.counters["effect_particles"] = particles;
  state.counters["instances_drawn"] = instances;
  state.SetLabel(bare ? "the same fight, bare: no effects, no weapon in view, plain soldiers"
                 : withEffects ? "20 soldiers firing, 2 grenades/s, effects on"
                               : "20 soldiers firing, 2 grenades/s, effects off");
}
// 1: effects on; 0: effects off; 2: effects, the weapon in view and soldier details all off.
BENCHMARK(FightFrame)
    ->Arg(1)
    ->Arg(0)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4.0);

}  // namespace
}  // namespace rl
