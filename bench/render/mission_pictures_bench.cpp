// Start-up cost of the mission cards' pictures: each mission's first level built in a world of
// its own and drawn offscreen (488x160) into its picture, and the first mission's again, wide
// (640x360), as the menus' backdrop, as the game does once when its renderer starts.
// Counters: ms for the whole set; build_ms for building the cards' scenes alone.
//
// Run:  bench_mission_pictures                                  SDL offscreen driver (EGL)
//       LP_NUM_THREADS=2 taskset -c 0,1 bench_mission_pictures  as on a 2-core machine
#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/bench_window.h"
#include "content/level_data.h"
#include "content/mission_pictures.h"
#include "engine/core/world.h"

namespace rl {
namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

void BM_MissionPictures(benchmark::State& state) {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  std::string error;
  const bool drawn = OpenBenchWindow(window, renderer, error, BenchWindowShown::Never);
  const LevelCatalogue* levels = GameLevels();
  if (!drawn || !levels) {
    state.SkipWithError(("no GL window or no level data: " + error).c_str());
    return;
  }
  World aside;  // as the game does: the worlds are built in one of their own
  aside.MakeCurrent();
  int pictures = 0;
  double totalMs = 0.0, buildMs = 0.0;
  for (auto _ : state) {
    const auto begin = Clock::now();
    pictures = RegisterMissionPictures(*renderer, *levels);
    renderer->Finish();
    totalMs += Ms(begin);
    const auto build = Clock::now();
    for (const MissionData& m : levels->missions)
      benchmark::DoNotOptimize(MissionPictureScene(m.levels.front()).instances.size());
    buildMs += Ms(build);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["pictures"] = pictures;
  state.counters["ms"] = totalMs / n;
  state.counters["build_ms"] = buildMs / n;
}
BENCHMARK(BM_MissionPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace rl
