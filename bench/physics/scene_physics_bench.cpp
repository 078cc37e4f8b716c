// Physics through the game's components, on a level-sized scene: 200 x 200 units of ground,
// boundary walls, 300 buildings and crates, 40 soldiers of 6 hit-zone colliders on layer 13
// and 30 loose crates with rigid bodies. Ray casts go through the Physics facade as the
// weapons and sight lines do; a frame measures the sync of every collider and body plus one
// physics step.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_service.h"
#include "platform/physics_components.h"

namespace rl {
namespace {

constexpr float kHalf = 100.0f;  // the level spans -100..100 on x and z
constexpr int kZoneLayer = 13;

struct Level {
  World world;
  std::unique_ptr<PhysicsService> physics = InstallPhysics(world);
  std::vector<GameObject*> soldiers;

  explicit Level(std::mt19937& rng) {
    world.MakeCurrent();
    Box({0, -1, 0}, {2 * kHalf, 2, 2 * kHalf});
    for (int side = 0; side < 4; ++side) {
      float s = side < 2 ? -1.0f : 1.0f;
      bool alongX = side % 2 == 0;
      glm::vec3 size = alongX ? glm::vec3(2 * kHalf, 10, 1) : glm::vec3(1, 10, 2 * kHalf);
      Box(alongX ? glm::vec3(0, 5, s * kHalf) : glm::vec3(s * kHalf, 5, 0), size);
    }
    std::uniform_real_distribution<float> place(-kHalf + 5, kHalf - 5);
    std::uniform_real_distribution<float> size(0.6f, 8.0f);
    std::uniform_real_distribution<float> turn(0.0f, 360.0f);
    for (int i = 0; i < 300; ++i) {
      glm::vec3 s(size(rng), size(rng), size(rng));
      GameObject* go = Box({place(rng), s.y / 2, place(rng)}, s);
      go->transform()->set_eulerAngles({0, turn(rng), 0});
    }
    for (int i = 0; i < 40; ++i) soldiers.push_back(Soldier({place(rng), 0, place(rng)}));
    for (int i = 0; i < 30; ++i) {
      GameObject* crate =
          Box({place(rng), 3.0f + static_cast<float>(i % 4), place(rng)}, glm::vec3(0.8f));
      crate->AddComponent<Rigidbody>()->mass = 20.0f;
    }
    for (int i = 0; i < 300; ++i) world.Frame(World::kFixedStep);  // crates settle
  }

  GameObject* Box(glm::vec3 at, glm::vec3 size) {
    GameObject* go = GameObject::Create("box");
    go->transform()->set_position(at);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
  }

  // A root with head, chest, hips and limbs as child colliders, as the enemies are built.
  GameObject* Soldier(glm::vec3 feet) {
    GameObject* root = GameObject::Create("soldier");
    root->set_tag("Enemy");
    root->transform()->set_position(feet);
    struct Zone {
      glm::vec3 at;
      glm::vec3 size;
    };
    for (Zone z :
         {Zone{{0, 1.65f, 0}, {0.25f, 0.25f, 0.25f}}, Zone{{0, 1.25f, 0}, {0.5f, 0.5f, 0.3f}},
          Zone{{0, 0.9f, 0}, {0.45f, 0.25f, 0.3f}}, Zone{{-0.15f, 0.4f, 0}, {0.18f, 0.8f, 0.18f}},
          Zone{{0.15f, 0.4f, 0}, {0.18f, 0.8f, 0.18f}},
          Zone{{0.35f, 1.2f, 0.2f}, {0.12f, 0.6f, 0.12f}}}) {
      GameObject* part = GameObject::Create("zone");
      part->set_layer(kZoneLayer);
      part->transform()->SetParent(root->transform());
      part->transform()->localPosition = z.at;
      part->AddComponent<BoxCollider>()->size = z.size;
    }
    return root;
  }
};

struct Shot {
  glm::vec3 origin;
  glm::vec3 direction;
};

std::vector<Shot> Shots(std::mt19937& rng, int count) {
  std::uniform_real_distribution<float> place(-kHalf + 5, kHalf - 5);
  std::uniform_real_distribution<float> height(1.2f, 1.8f);
  std::uniform_real_distribution<float> dir(-1.0f, 1.0f);
  std::vector<Shot> shots;
  for (int i = 0; i < count; ++i) {
    shots.push_back({{place(rng), height(rng), place(rng)}, {dir(rng), dir(rng) * 0.1f, dir(rng)}});
  }
  return shots;
}

/// 10,000 closest-hit rays of up to 100 units on the default layers (everything).
void BM_SceneRaycast10k(benchmark::State& state) {
  std::mt19937 rng(5);
  Level level(rng);
  std::vector<Shot> shots = Shots(rng, 10000);
  std::uint32_t mask = state.range(0) ? LayerMask::Of(kZoneLayer) : Physics::kDefaultRaycastLayers;
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    RaycastHit hit;
    for (const Shot& s : shots) hits += Physics::Raycast(s.origin, s.direction, hit, 100.0f, mask);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.counters["rays/s"] = benchmark::Counter(10000.0 * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SceneRaycast10k)->Arg(0)->Arg(1)->ArgName("zonesOnly")->Unit(benchmark::kMillisecond);

/// One frame with one physics step: every collider and body checked against its transform,
/// the soldiers walking (their zone colliders teleported), the step and the write-back.
void BM_SceneFrame(benchmark::State& state) {
  std::mt19937 rng(5);
  Level level(rng);
  int frame = 0;
  for (auto _ : state) {
    float a = static_cast<float>(frame++) * 0.02f;
    for (GameObject* s : level.soldiers)
      s->transform()->Translate({0.03f * std::cos(a), 0, 0.03f * std::sin(a)});
    level.world.Frame(World::kFixedStep);
  }
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
