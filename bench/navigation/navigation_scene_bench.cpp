// Navigation as the game runs it: a 200 x 200 level world built from mesh renderers baked
// by its NavMeshSurface, and whole frames of a World in which soldiers with NavMeshAgents
// chase a running player, each sent to the player's new position in its Update.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/navigation/navigation_service.h"
#include "platform/log.h"
#include "platform/rendering.h"

namespace {

using namespace rl;

constexpr float kHalf = 100.0f;

MeshRenderer* Box(GameObject* parent, glm::vec3 center, glm::vec3 size, float yaw = 0) {
  auto* go = GameObject::Create("Box");
  go->transform()->SetParent(parent->transform(), false);
  go->transform()->localPosition = center;
  go->transform()->localScale = size;
  go->transform()->localRotation = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
  return go->AddComponent<MeshRenderer>();
}

// Ground slab and 60 crates, walls and pillars, a third of them turned, kept off the corners.
NavMeshSurface* Battlefield() {
  auto* root = GameObject::Create("Battlefield");
  auto* surface = root->AddComponent<NavMeshSurface>();
  Box(root, {0, -0.5f, 0}, {2 * kHalf, 1, 2 * kHalf});
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-kHalf + 12, kHalf - 12), size(1.0f, 6.0f),
      yaw(0.0f, 3.14159f), height(1.0f, 4.0f);
  for (int i = 0; i < 60; ++i) {
    const glm::vec3 s(size(rng), height(rng), size(rng));
    const glm::vec3 at(pos(rng), s.y / 2, pos(rng));
    Box(root, at, s, i % 3 == 0 ? yaw(rng) : 0.0f);
  }
  return surface;
}

void BM_SceneBake200x200With60Boxes(benchmark::State& state) {
  World world;
  auto nav = InstallNavigation(world);
  NavMeshSurface* surface = Battlefield();
  for (auto _ : state) {
    log::Capture quiet;
    surface->BuildNavMesh();
  }
  state.counters["ms_reported"] = surface->lastBakeMilliseconds();
}
BENCHMARK(BM_SceneBake200x200With60Boxes)->Unit(benchmark::kMillisecond);

/// Sends its agent to the player every frame, as the chasing enemies do.
class Chaser : public Component {
  RL_COMPONENT(Chaser)
 public:
  NavMeshAgent* agent = nullptr;
  Transform* player = nullptr;
  void Update() override { agent->SetDestination(player->position()); }
};

void BM_SceneChaseFrame(benchmark::State& state) {
  World world;
  auto nav = InstallNavigation(world);
  log::Capture quiet;
  Battlefield();
  auto* player = GameObject::Create("Player")->transform();
  const int count = static_cast<int>(state.range(0));
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-kHalf + 2, kHalf - 2);
  while (nav->agentCount() < count) {
    NavMeshHit at;
    if (!NavMesh::SamplePosition({pos(rng), 0, pos(rng)}, at, 0.5f, NavMesh::AllAreas)) continue;
    auto* go = GameObject::Create("Soldier");
    go->transform()->set_position(at.position);
    auto* chaser = go->AddComponent<Chaser>();
    chaser->agent = go->AddComponent<NavMeshAgent>();
    chaser->player = player;
  }
  double t = 0.0;
  auto frame = [&] {
    t += 1.0 / 60;
    player->set_position({30.0f * std::cos(t * 0.2), 0, 30.0f * std::sin(t * 0.2)});
    world.Frame(1.0 / 60);
  };
  for (int warm = 0; warm < 120; ++warm) frame();
  for (auto _ : state) frame();
  state.counters["agents"] = count;
}
BENCHMARK(BM_SceneChaseFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
