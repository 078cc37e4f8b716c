// A headless level with soldiers in the aggressive cycle: whole frames of a World with physics
// and navigation installed, N template soldiers (animator, agent, zones, AI) alerted from the
// start around a player who stands among crates, and the companion beside him. Each run warms
// up for two seconds (every soldier chasing, firing or on its decoy run), then times 600
// frames of 1/60 s. A second variant holds the soldiers' own logic (isStop) to show what the
// AI itself costs on top of the figures, agents and colliders. Beside the time per frame each
// run reports how many soldiers chase, fire or run to a decoy at its end, and the milliseconds
// per frame of navigation (the crowd), physics (the colliders' sync and the step) and update
// (the soldiers' logic, animation and timers); the phases are wall-clock, so on a busy
// machine they also carry the time the process waited for a core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "content/soldier_template.h"
#include "core/game_controller.h"
#include "enemies/enemy_ai_human.h"
#include "enemies/enemy_hit_hooks.h"
#include "engine/core/frame_phases.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "kit/fps/fps_player.h"
#include "kit/npc/character_damage.h"
#include "kit/npc/npc_registry.h"
#include "level/scene_controller.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/rendering.h"

namespace {

using namespace rl;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kTimedFrames = 600;

void Box(GameObject* parent, glm::vec3 center, glm::vec3 size) {
  auto* go = GameObject::Create("Box");
  go->transform()->SetParent(parent->transform(), false);
  go->transform()->localPosition = center;
  go->transform()->localScale = size;
  go->AddComponent<MeshRenderer>();
}

struct Level {
  std::unique_ptr<PrefStore> prefs = OpenMemoryPrefStore();
  World world;
  std::unique_ptr<PhysicsService> physics;
  std::unique_ptr<NavigationService> nav;
  std::vector<Enemy_AI_Human*> soldiers;

  explicit Level(int count) {
    Prefs::SetStore(prefs.get());
    world.MakeCurrent();
    physics = InstallPhysics(world);
    nav = InstallNavigation(world);
    Random::InitState(99);
    log::Capture quiet;
    World::Batch batch(world);
    GameObject* ground = GameObject::Create("LevelWorld");
    ground->AddComponent<NavMeshSurface>();
    Box(ground, {0, -0.5f, 0}, {120, 1, 120});
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> spot(-45.0f, 45.0f);
    for (int i = 0; i < 30; ++i) {
      const glm::vec3 at(spot(rng), 0.75f, spot(rng));
      if (glm::length(glm::vec2(at.x, at.z)) > 8.0f) Box(ground, at, {2, 1.5f, 2});
    }

    GameObject::Create("NPCRegistry")->AddComponent<NPCRegistry>();
    GameObject::Create("EnemyHitHooks")->AddComponent<EnemyHitHooks>();
    GameObject* playerObj = GameObject::Create("Player");
    playerObj->set_tag("Player");
    auto* player = playerObj->AddComponent<FPSPlayer>();
    player->hitPoints = player->maximumHitPoints = 1e9f;
    auto* sc = GameObject::Create("Game")->AddComponent<Scene_Controller>();
    sc->ref_player = playerObj;
    sc->ref_FPSPlayer = player;
    GameObject* look = GameObject::Create("LookAt");
    look->transform()->SetParent(playerObj->transform(), false);
    look->transform()->localPosition = {0, 1.6f, 0};
    sc->ref_player_LookAt = look;
    for (int i = 0; i < 4; ++i) {
      GameObject* pt = GameObject::Create("HitPoint");
      pt->transform()->SetParent(playerObj->transform(), false);
      pt->transform()->localPosition = {0.25f * (i - 1.5f), 1.2f, 0};
      sc->ref_Player_Hit_Pts.push_back(pt);
    }
    GameObject* companion = GameObject::Create("Companion");
    companion->transform()->set_position({2, 0, 0});
    companion->AddComponent<CharacterDamage>()->hitPoints = 1e9f;
    sc->ref_companion_Soldier = companion;
    sc->total_enemies = sc->total_Count = count;

    // A ring (or rings) of soldiers 20 to 45 m out, every one alerted.
    for (int i = 0; i < count; ++i) {
      const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
      const float radius = 20.0f + 25.0f * static_cast<float>((i * 7) % 11) / 10.0f;
      SoldierParams p;
      p.name = "Soldier" + std::to_string(i);
      p.position = {radius * std::cos(angle), 0.0f, radius * std::sin(angle)};
      p.mode = Enemy_AI_Human::enemyMode::aggressive;
      p.firing_dist = 14.0f;
      p.petroling_area = 6.0f;
      p.player_damage_Dist = 25.0f;
      soldiers.push_back(BuildSoldier(p)->GetComponent<Enemy_AI_Human>());
    }
  }
  ~Level() { Prefs::SetStore(nullptr); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
};

void Run(benchmark::State& state, bool think) {
  const int count = static_cast<int>(state.range(0));
  Level level(count);
  log::Capture quiet;
  for (Enemy_AI_Human* e : level.soldiers) e->isStop = !think;
  level.Frames(120);
  // Milliseconds per frame of each phase: the figures' own logic (update), the crowd
  // (navigation) and the colliders (physics) grow at different rates with the count.
  FramePhaseTimes sum;
  for (auto _ : state) {
    level.world.Frame(kFrame);
    for (int p = 0; p < static_cast<int>(FramePhase::Count); ++p)
      sum.ms[p] += CurrentFramePhases().ms[p];
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["nav_ms"] = sum[FramePhase::Navigation] / frames;
  state.counters["physics_ms"] = sum[FramePhase::Physics] / frames;
  state.counters["update_ms"] = sum[FramePhase::Update] / frames;
  int firing = 0, decoy = 0, chasing = 0;
  for (Enemy_AI_Human* e : level.soldiers) {
    using S = Enemy_AI_Human::enemyStatus;
    firing += e->ref_enemyStatus == S::attacking || e->ref_enemyStatus == S::fake_attacking;
    decoy += e->ref_enemyStatus == S::fake_chasing;
    chasing += e->ref_enemyStatus == S::chasing;
  }
  state.counters["firing"] = firing;
  state.counters["decoy"] = decoy;
  state.counters["chasing"] = chasing;
}

void BM_AggressiveLevelFrame(benchmark::State& state) { Run(state, true); }
void BM_HeldSoldiersFrame(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_AggressiveLevelFrame)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeldSoldiersFrame)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
