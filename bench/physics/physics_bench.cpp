// Physics costs on a level shaped like the game's: a ground slab and about 200 boxes
// (walls, crates, buildings), bullets and sight lines cast as rays, a few dozen bodies and
// trigger volumes stepped at 50 Hz, and characters walking.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/physics/bullet_physics.h"

namespace rl {
namespace {

constexpr float kStep = 0.02f;
constexpr float kArena = 100.0f;  // the level spans -50..50 on x and z

Pose At(glm::vec3 p) { return Pose{p, glm::quat(1, 0, 0, 0)}; }

ColliderDesc Box(glm::vec3 half, int layer = 0, bool trigger = false) {
  ColliderDesc d;
  d.halfExtents = half;
  d.layer = layer;
  d.isTrigger = trigger;
  return d;
}

/// Ground, four boundary walls and 195 boxes of assorted sizes: 200 static colliders.
std::unique_ptr<PhysicsWorld> MakeLevel(std::mt19937& rng) {
  auto world = CreateBulletPhysics();
  world->CreateStaticCollider(Box({kArena / 2, 1, kArena / 2}), At({0, -1, 0}));
  for (int side = 0; side < 4; ++side) {
    float s = side < 2 ? -1.0f : 1.0f;
    bool alongX = side % 2 == 0;
    glm::vec3 half = alongX ? glm::vec3(kArena / 2, 5, 0.5f) : glm::vec3(0.5f, 5, kArena / 2);
    glm::vec3 at = alongX ? glm::vec3(0, 5, s * kArena / 2) : glm::vec3(s * kArena / 2, 5, 0);
    world->CreateStaticCollider(Box(half), At(at));
  }
  std::uniform_real_distribution<float> place(-45.0f, 45.0f);
  std::uniform_real_distribution<float> size(0.3f, 4.0f);
  std::uniform_real_distribution<float> turn(0.0f, 6.283f);
  for (int i = 0; i < 195; ++i) {
    glm::vec3 half(size(rng), size(rng), size(rng));
    Pose pose{{place(rng), half.y, place(rng)}, glm::angleAxis(turn(rng), glm::vec3(0, 1, 0))};
    world->CreateStaticCollider(Box(half), pose);
  }
  return world;
}

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;
};

std::vector<Ray> MakeRays(std::mt19937& rng, int count) {
  std::uniform_real_distribution<float> place(-45.0f, 45.0f);
  std::uniform_real_distribution<float> height(0.5f, 3.0f);
  std::uniform_real_distribution<float> dir(-1.0f, 1.0f);
  std::vector<Ray> rays;
  for (int i = 0; i < count; ++i) {
    rays.push_back({{place(rng), height(rng), place(rng)}, {dir(rng), dir(rng) * 0.2f, dir(rng)}});
  }
  return rays;
}

void BM_Raycast10k(benchmark::State& state) {
  std::mt19937 rng(7);
  auto world = MakeLevel(rng);
  std::vector<Ray> rays = MakeRays(rng, 10000);
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Ray& r : rays) hits += world->Raycast(r.origin, r.direction, 100.0f).has_value();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.counters["rays/s"] = benchmark::Counter(10000.0 * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Raycast10k)->Unit(benchmark::kMillisecond);

void BM_RaycastAll10k(benchmark::State& state) {
  std::mt19937 rng(7);
  auto world = MakeLevel(rng);
  std::vector<Ray> rays = MakeRays(rng, 10000);
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Ray& r : rays) hits += world->RaycastAll(r.origin, r.direction, 100.0f).size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RaycastAll10k)->Unit(benchmark::kMillisecond);

/// 50 bodies and 20 triggers. Moving: no gravity and bouncy walls, so the bodies never rest
/// and keep crossing triggers (the worst case). Resting: dropped on the level and left to
/// settle first, as most crates and bodies are most of the time.
void BM_Step50Bodies20Triggers(benchmark::State& state) {
  bool moving = state.range(0) != 0;
  std::mt19937 rng(11);
  auto world = MakeLevel(rng);
  std::uniform_real_distribution<float> place(-40.0f, 40.0f);
  std::uniform_real_distribution<float> speed(-8.0f, 8.0f);
  for (int i = 0; i < 20; ++i) {
    world->CreateStaticCollider(Box({3, 2, 3}, 1, true), At({place(rng), 2, place(rng)}));
  }
  if (moving) world->SetGravity({0, 0, 0});
  for (int i = 0; i < 50; ++i) {
    BodyDesc d;
    ColliderDesc c = i % 2 ? Box(glm::vec3(0.4f)) : ColliderDesc{};
    if (i % 2 == 0) {
      c.shape = ShapeKind::Sphere;
      c.radius = 0.4f;
    }
    c.restitution = moving ? 1.0f : 0.1f;
    c.friction = moving ? 0.0f : 0.6f;
    d.colliders.push_back(c);
    d.pose = At({place(rng), moving ? 1.0f : 6.0f + static_cast<float>(i % 5), place(rng)});
    BodyId body = world->CreateBody(d);
    if (moving) world->SetVelocity(body, {speed(rng), 0, speed(rng)});
  }
  if (!moving) {
    for (int i = 0; i < 300; ++i) world->Step(kStep);
  }
  std::size_t events = 0;
  for (auto _ : state) {
    world->Step(kStep);
    events += world->TakeEvents().size();
  }
  state.counters["events/step"] =
      static_cast<double>(events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Step50Bodies20Triggers)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("moving")
    ->Unit(benchmark::kMicrosecond);

/// One character walking a loop through the level (sliding along whatever it meets).
void BM_CharacterMove(benchmark::State& state) {
  std::mt19937 rng(7);
  auto world = MakeLevel(rng);
  CharacterDesc d;
  d.position = {0, 0.95f, 0};
  CharacterId hero = world->CreateCharacter(d);
  int frame = 0;
  for (auto _ : state) {
    float a = static_cast<float>(frame++) * 0.01f;
    glm::vec3 move(std::cos(a) * 0.1f, -0.05f, std::sin(a) * 0.1f);
    benchmark::DoNotOptimize(world->MoveCharacter(hero, move));
  }
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
  std::mt19937 rng(7);
  auto world = MakeLevel(rng);
  std::uniform_real_distribution<float> place(-45.0f, 45.0f);
  std::vector<glm::vec3> centres;
  for (int i = 0; i < 1000; ++i) centres.push_back({place(rng), 1.0f, place(rng)});
  std::size_t found = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    found += world->OverlapSphere(centres[i++ % centres.size()], 5.0f).size();
  }
  state.counters["found/query"] =
      static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
