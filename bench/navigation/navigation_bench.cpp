// Speed of the navigation service on a battlefield-sized level: baking, crowds of
// chasing soldiers re-targeted every frame, and long path queries.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/navigation/recast_navigation.h"
#include "platform/log.h"

namespace {

using rl::NavBuildInput;

constexpr float kHalf = 100.0f;  // a 200 x 200 unit level

void AddFloor(NavBuildInput& in, float half) {
  const auto base = static_cast<std::uint32_t>(in.vertices.size());
  for (glm::vec3 v : {glm::vec3(-half, 0, -half), glm::vec3(-half, 0, half),
                      glm::vec3(half, 0, half), glm::vec3(half, 0, -half)})
    in.vertices.push_back(v);
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) in.indices.push_back(base + i);
}

// 60 crates, walls and pillars scattered over the field, some turned, never on the
// corners where the path benchmark starts and ends.
NavBuildInput Battlefield() {
  NavBuildInput in;
  AddFloor(in, kHalf);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-kHalf + 12, kHalf - 12), size(1.0f, 6.0f),
      yaw(0.0f, 3.14159f), height(1.0f, 4.0f);
  for (int i = 0; i < 60; ++i) {
    rl::NavObstacleBox box;
    box.halfExtents = {size(rng) * 0.5f, height(rng) * 0.5f, size(rng) * 0.5f};
    box.center = {pos(rng), box.halfExtents.y, pos(rng)};
    if (i % 3 == 0) box.rotation = glm::angleAxis(yaw(rng), glm::vec3(0, 1, 0));
    in.obstacles.push_back(box);
  }
  return in;
}

std::unique_ptr<rl::NavigationWorld> BakedWorld() {
  auto world = rl::CreateRecastNavigation();
  rl::log::Capture quiet;
  world->Build(Battlefield());
  return world;
}

void BM_Bake200x200With60Obstacles(benchmark::State& state) {
  const NavBuildInput in = Battlefield();
  rl::NavWorldSettings settings;
  settings.bakeThreads = static_cast<int>(state.range(0));
  auto world = rl::CreateRecastNavigation(settings);
  int polygons = 0;
  for (auto _ : state) {
    rl::log::Capture quiet;
    polygons = world->Build(in).polygons;
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_Bake200x200With60Obstacles)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

// Soldiers spread over the level chase a player who runs in a circle; every frame each
// soldier is sent to the player's new position, then the crowd steps 1/60 s.
void BM_ChaseUpdate(benchmark::State& state) {
  auto world = BakedWorld();
  const int count = static_cast<int>(state.range(0));
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-kHalf + 2, kHalf - 2);
  std::vector<rl::NavAgentId> agents;
  while (static_cast<int>(agents.size()) < count) {
    rl::log::Capture quiet;
    const rl::NavHit at = world->SamplePosition({pos(rng), 0, pos(rng)}, 0.5f);
    if (at.hit) agents.push_back(world->AddAgent(at.position, {}));
  }
  float t = 0.0f;
  auto player = [&t] {
    return glm::vec3(30.0f * std::cos(t * 0.2f), 0, 30.0f * std::sin(t * 0.2f));
  };
  for (int warm = 0; warm < 120; ++warm, t += 1.0f / 60) {
    for (auto id : agents) world->SetDestination(id, player());
    world->Update(1.0f / 60);
  }
  double pending = 0;
  for (auto _ : state) {
    t += 1.0f / 60;
    const glm::vec3 target = player();
    for (auto id : agents) world->SetDestination(id, target);
    world->Update(1.0f / 60);
    state.PauseTiming();
    for (auto id : agents) pending += world->PathPending(id);
    state.ResumeTiming();
  }
  state.counters["agents"] = count;
  // Share of agents still waiting for a full path: the path queue keeping up or not.
  state.counters["pending"] = pending / (double(count) * double(state.iterations()));
}
BENCHMARK(BM_ChaseUpdate)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_PathCornerToCorner(benchmark::State& state) {
  auto world = BakedWorld();
  rl::NavPath path;
  const glm::vec3 from(-kHalf + 2, 0, -kHalf + 2), to(kHalf - 2, 0, kHalf - 2);
  for (auto _ : state) {
    world->CalculatePath(from, to, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["corners"] = static_cast<double>(path.corners.size());
  state.counters["complete"] = path.status == rl::NavPathStatus::Complete;
}
BENCHMARK(BM_PathCornerToCorner)->Unit(benchmark::kMicrosecond);

}  // namespace
