// Cost of posing a crowd of soldiers each frame (the game fields up to about 50
// at once), of building one, and the allocations a posed frame makes (none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/world.h"
#include "platform/figures.h"

namespace {
std::atomic<long> g_allocations{0};
}

// Counts every allocation of the program, so a frame's share can be reported. (GCC cannot
// see that these replacements pair malloc with free.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace rl {
namespace {

constexpr const char* kStates[] = {"WalkCarryRifle1", "RunCarryRifle", "ShotRifle1", "CrouchShot 0",
                                   "Idle1"};

/// N soldiers spread over the states the enemies use, some of them crossfading every
/// frame, as a wave in combat does.
void PosedSoldiers(benchmark::State& state) {
  World world;
  const int count = static_cast<int>(state.range(0));
  std::vector<Animator*> animators;
  for (int i = 0; i < count; ++i) {
    FigureBuild f = BuildFigure(FigureKind::Soldier);
    f.root->transform()->localPosition = {float(i % 10) * 2.0f, 0.0f, float(i / 10) * 2.0f};
    f.animator->Play(kStates[i % 5]);
    animators.push_back(f.animator);
  }
  world.RunFor(0.5);
  long frames = 0, before = g_allocations.load();
  for (auto _ : state) {
    // A tenth of the crowd changes state each frame.
    for (int i = static_cast<int>(frames % 10); i < count; i += 10)
      animators[i]->Play(kStates[(i + frames) % 5]);
    world.Frame(1.0 / 60);
    ++frames;
  }
  state.counters["soldiers"] = count;
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(PosedSoldiers)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BuildOneSoldier(benchmark::State& state) {
  World world;
  for (auto _ : state) {
    FigureBuild f = BuildFigure(FigureKind::Soldier);
    GameObject::DestroyNow(f.root);
  }
}
BENCHMARK(BuildOneSoldier)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
