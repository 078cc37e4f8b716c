// Start-up cost of the weapons' pictures: every weapon model drawn offscreen into its picture
// (256x128, two samples a side) and registered as a sprite, as the game does once when its
// renderer starts. Counter: ms for the whole set.
//
// Run:  bench_weapon_pictures                                  SDL offscreen driver (EGL)
//       LP_NUM_THREADS=2 taskset -c 0,1 bench_weapon_pictures  as on a 2-core machine
#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/bench_window.h"
#include "kit/fps/weapon_pictures.h"

namespace rl {
namespace {

void BM_WeaponPictures(benchmark::State& state) {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  std::string error;
  if (!OpenBenchWindow(window, renderer, error, BenchWindowShown::Never)) {
    state.SkipWithError(("no GL window: " + error).c_str());
    return;
  }
  int pictures = 0;
  double totalMs = 0.0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    pictures = RegisterWeaponPictures(*renderer);
    renderer->Finish();
    totalMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  }
  state.counters["pictures"] = pictures;
  state.counters["ms"] = totalMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WeaponPictures)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace rl
