// The kit's costs in a level shaped like the game's: a ground slab and 200 boxes, the player
// walking and firing an automatic weapon, kit NPCs picking targets among registered enemies
// with sight lines, and a grenade blast among many body zones.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_service.h"
#include "kit/fps/explosive_object.h"
#include "kit/fps/fps_player.h"
#include "kit/fps/input_control.h"
#include "kit/fps/player_rig.h"
#include "kit/fps/player_weapons.h"
#include "kit/kit_hooks.h"
#include "kit/kit_layers.h"
#include "kit/npc/ai.h"
#include "kit/npc/npc_registry.h"
#include "platform/physics_components.h"

namespace rl {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Level {
  World world;
  std::unique_ptr<PhysicsService> physics = InstallPhysics(world);
  std::mt19937 rng{7};

  GameObject* Box(const glm::vec3& at, const glm::vec3& size, int layer = 0) {
    GameObject* go = GameObject::Create("Box");
    go->set_layer(layer);
    go->transform()->set_position(at);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
  }
  Level() {
    Box({0, -0.5f, 0}, {100, 1, 100});
    std::uniform_real_distribution<float> place(-45.0f, 45.0f), size(0.3f, 4.0f);
    for (int i = 0; i < 200; ++i) {
      const glm::vec3 s{size(rng), size(rng), size(rng)};
      glm::vec3 p{place(rng), s.y * 0.5f, place(rng)};
      if (std::abs(p.x) < 6 && std::abs(p.z) < 6) p.x += 12;  // keep the middle clear
      Box(p, s);
    }
  }
  /// An enemy figure: the kit's AI and a chest zone on layer 13.
  AI* Enemy(const glm::vec3& at) {
    GameObject* go = GameObject::Create("Enemy");
    go->transform()->set_position(at);
    AI* ai = go->AddComponent<AI>();
    GameObject* chest = Box(at + glm::vec3(0, 1.3f, 0), {0.5f, 0.6f, 0.3f}, kNpcHitLayer);
    chest->transform()->SetParent(go->transform());
    return ai;
  }
};

/// The same level and enemies with no player: what the frame costs without the kit's work.
void BM_LevelFrameWithoutPlayer(benchmark::State& state) {
  KitHooks::Reset();
  Level level;
  for (int i = 0; i < 20; ++i) level.Enemy({-10.0f + i, 0, 15});
  level.world.Frame(kFrame);
  for (auto _ : state) level.world.Frame(kFrame);
}
BENCHMARK(BM_LevelFrameWithoutPlayer)->Unit(benchmark::kMicrosecond);

void BM_PlayerFrameWalkingAndFiring(benchmark::State& state) {
  KitHooks::Reset();
  KitHooks::Get().weaponOwned.Bind([](int) { return true; });
  KitHooks::Get().weaponHit.Bind([](GameObject&, float) { return true; });
  Level level;
  PlayerRig rig = BuildPlayerRig({0, 0, 0});
  for (int i = 0; i < 20; ++i) level.Enemy({-10.0f + i, 0, 15});
  level.world.Frame(kFrame);
  rig.weapons->SelectWeapon(StoreWeaponSlot(6));  // the machine gun
  WeaponBehavior* gun = rig.weapons->CurrentWeapon();
  gun->effects = false;
  rig.input->forwardHold = true;
  rig.input->fireHold = rig.input->firePress = true;
  KitHooks::Get().lookDrag.Bind([] { return std::optional<glm::vec2>(glm::vec2(4, 0)); });
  for (auto _ : state) {
    gun->bulletsLeft = gun->bulletsPerClip;  // never reload inside the measurement
    gun->ammo = 1000;
    rig.root->transform()->set_position({0, 0.9f, 0});
    level.world.Frame(kFrame);
  }
  KitHooks::Reset();
}
BENCHMARK(BM_PlayerFrameWalkingAndFiring)->Unit(benchmark::kMicrosecond);

void BM_NearestVisibleTarget(benchmark::State& state) {
  KitHooks::Reset();
  Level level;
  GameObject::Create("Registry")->AddComponent<NPCRegistry>();
  GameObject* mateObj = GameObject::Create("Companion");
  AI* mate = mateObj->AddComponent<AI>();
  mate->factionNum = 1;
  mate->sightRange = 80.0f;
  std::uniform_real_distribution<float> place(-45.0f, 45.0f);
  for (int i = 0; i < state.range(0); ++i) level.Enemy({place(level.rng), 0, place(level.rng)});
  level.world.Frame(kFrame);
  int found = 0;
  for (auto _ : state) {
    found += mate->FindNearestTarget() != nullptr;
    benchmark::DoNotOptimize(found);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NearestVisibleTarget)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_GrenadeBlastAmongZones(benchmark::State& state) {
  KitHooks::Reset();
  int hits = 0;
  KitHooks::Get().explosionHit.Bind([&hits](GameObject&, float) { return ++hits, true; });
  Level level;
  for (int i = 0; i < state.range(0); ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(state.range(0));
    level.Enemy({std::cos(a) * 5.0f, 0, std::sin(a) * 5.0f});
  }
  level.world.Frame(kFrame);
  for (auto _ : state) {
    state.PauseTiming();
    GameObject* go = GameObject::Create("Bomb");
    go->transform()->set_position({0, 1, 0});
    auto* bomb = go->AddComponent<ExplosiveObject>();
    bomb->fuseTime = 0.0f;
    bomb->explosionSnd = nullptr;
    state.ResumeTiming();
    bomb->Detonate();
    state.PauseTiming();
    level.world.Frame(kFrame);  // the blast's own objects go at the end of the frame
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(hits);
  KitHooks::Reset();
}
BENCHMARK(BM_GrenadeBlastAmongZones)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
