// The companion's and the launcher's costs: whole frames of a navigation level in which the
// companion follows a moving player and fights among registered enemies (against the same
// level without it), and a sentry's launcher keeping a stream of projectiles in the air.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "kit/companion/companion_rig.h"
#include "kit/companion/companion_soldier.h"
#include "kit/kit_hooks.h"
#include "kit/kit_layers.h"
#include "kit/launcher/projectile_mover.h"
#include "kit/launcher/weapon_controller.h"
#include "kit/launcher/weapon_launcher.h"
#include "kit/npc/ai.h"
#include "kit/npc/npc_attack.h"
#include "kit/npc/npc_registry.h"
#include "platform/log.h"
#include "platform/physics_components.h"
#include "platform/rendering.h"

namespace rl {
namespace {

// Every frame here steps by this fixed amount, so the simulated time depends on the number of
// iterations and not on how fast the machine runs.
constexpr double kFrame = 1.0 / 60.0;

// Member order matters: physics and navigation are installed into a world that already exists, and
// are destroyed before it because members die in reverse order.
struct NavLevel {
  World world;
  std::unique_ptr<PhysicsService> physics = InstallPhysics(world);
  std::unique_ptr<NavigationService> nav = InstallNavigation(world);
  log::Capture quiet;  // bake lines
  GameObject* root = nullptr;
  GameObject* lead = nullptr;
  // The fixed seed makes every NavLevel draw the same boxes, so the runs with and without the
  // companion differ only by the companion.
  std::mt19937 rng{11};

  // The size goes into the object's scale, so one value serves both the mesh and the collider. The
  // parent is root, which must exist before the first call.
  GameObject* Solid(const glm::vec3& centre, const glm::vec3& size) {
    GameObject* go = GameObject::Create("Solid");
    go->transform()->SetParent(root->transform(), false);
    go->transform()->localPosition = centre;
    go->transform()->localScale = size;
    go->AddComponent<MeshRenderer>()->mesh = MeshKind::Box;
    go->AddComponent<BoxCollider>();
    return go;
  }
  NavLevel() {
    // The hooks outlive a level, so bindings left by an earlier benchmark are dropped before this
    // one binds its own. The handler answers true and leaves the object it is given untouched.
    KitHooks::Reset();
    KitHooks::Get().npcHit.Bind([](GameObject&, float) { return true; });
    root = GameObject::Create("Level");
    root->AddComponent<NavMeshSurface>();
    Solid({0, -0.5f, 0}, {100, 1, 100});
    std::uniform_real_distribution<float> place(-40.0f, 40.0f), size(0.5f, 3.0f);
    for (int i = 0; i < 60; ++i) {
      const glm::vec3 s{size(rng), size(rng), size(rng)};
      glm::vec3 p{place(rng), s.y * 0.5f, place(rng)};
      // The slab's top is at y = 0, so a centre at half the height rests a box on it. A box drawn
      // at x = -7 inside the strip moves to x = 9.
      if (std::abs(p.x) < 8 && std::abs(p.z) < 25) p.x += 16;  // keep the walk clear
      Solid(p, s);
    }
    GameObject::Create("NPCRegistry")->AddComponent<NPCRegistry>();
    lead = GameObject::Create("Player_Controller");
    lead->set_tag("Player");
    lead->transform()->set_position({0, 0.9f, -20});
  }
  // Rows of ten, spread from x = -20 to 20 and 3 m apart in z from 10. For i = 13 the column is 3
  // and the row 1, which gives x = -6.7, z = 13.
  void Enemies(int n) {
    for (int i = 0; i < n; ++i) {
      GameObject* go = GameObject::Create("Enemy");
      const glm::vec3 at{-20.0f + 40.0f * (i % 10) / 9.0f, 0, 10.0f + 3.0f * (i / 10)};
      go->transform()->set_position(at);
      go->AddComponent<AI>()->factionNum = 2;
      GameObject* chest = GameObject::Create("EnemyChest");
      chest->set_layer(kNpcHitLayer);
      chest->transform()->set_position(at + glm::vec3(0, 1.3f, 0));
      chest->AddComponent<BoxCollider>()->size = {0.6f, 0.8f, 0.4f};
      chest->transform()->SetParent(go->transform());
    }
  }
  /// The player walks back and forth along z, 2 m/s.
  void Step() {
    // The sine moves z between -35 and -5. Speed peaks at 15 / 8, about 1.9 m/s, in the middle and
    // falls to zero at the turns.
    const double t = world.time();
    lead->transform()->set_position({0, 0.9f, static_cast<float>(-20.0 + 15.0 * std::sin(t / 8))});
    world.Frame(kFrame);
  }
};

void BM_NavLevelFrameWithoutCompanion(benchmark::State& state) {
  NavLevel level;
  level.Enemies(static_cast<int>(state.range(0)));
  // One frame runs untimed, so the work of a level's first frame stays out of the measurement.
  level.world.Frame(kFrame);
  for (auto _ : state) level.Step();
}
BENCHMARK(BM_NavLevelFrameWithoutCompanion)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_CompanionFrameFollowingAndFighting(benchmark::State& state) {
  NavLevel level;
  level.Enemies(static_cast<int>(state.range(0)));
  // Starts 4 m behind the player, who stands at z = -20.
  CompanionRig mate = BuildCompanionRig({0, 0, -24});
  mate.attack->effects = false;
  level.world.Frame(kFrame);
  for (auto _ : state) level.Step();
  // Totals for the whole run, not per frame, so they grow with the iteration count.
  state.counters["shots"] = mate.attack->shotsFired();
  state.counters["bursts"] = mate.soldier->burstsFired();
}
BENCHMARK(BM_CompanionFrameFollowingAndFighting)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

/// A sentry with one launcher firing every frame its rate allows; each projectile lives 2 s.
void BM_SentryLauncherStream(benchmark::State& state) {
  KitHooks::Reset();
  World world;
  std::unique_ptr<PhysicsService> physics = InstallPhysics(world);
  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->set_position({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
  GameObject* sentry = GameObject::Create("Sentry");
  sentry->transform()->set_position({0, 1.5f, 0});
  auto* launcher = sentry->AddComponent<WeaponLauncher>();
  // The argument is shots per second: 10 gives 0.1 s, or six frames, between shots, and 60 gives
  // one frame. With a 2 s life, that keeps at most about 20 or 120 projectiles in flight.
  launcher->FireRate = 1.0f / static_cast<float>(state.range(0));
  launcher->MissileSpeed = 15.0f;
  launcher->Missile = [](const glm::vec3& at, const glm::quat& turn) {
    return BuildProjectile(at, turn, {.lifeTime = 2.0f});
  };
  auto* controller = sentry->AddComponent<WeaponController>();
  world.Frame(kFrame);
  for (auto _ : state) {
    // Asked for on every frame; the launcher's own rate decides which requests become shots. The
    // turn after it sends successive shots in different directions.
    controller->LaunchWeapon(0);
    sentry->transform()->Rotate({0, 1.5f, 0});
    world.Frame(kFrame);
  }
  state.counters["shots"] = launcher->shotsFired();
}
BENCHMARK(BM_SentryLauncherStream)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
