// Cost of one frame of the engine loop: empty, and with 1,000 ticking objects
// plus 1,000 pending delayed calls.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace rl {
namespace {

class Spinner : public Component {
  RL_COMPONENT(Spinner)
 public:
  float angle = 0;
  void Update() override { angle += 1.0f; }
  void Fire() { angle = 0; }
  static void Describe(TypeBuilder<Spinner>& t) { t.Op("Fire", &Spinner::Fire); }
};

void EmptyFrame(benchmark::State& state) {
  World world;
  for (auto _ : state) world.Frame(1.0 / 60);
}
BENCHMARK(EmptyFrame);

void BusyFrame(benchmark::State& state) {
  World world;
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) {
    auto* s = GameObject::Create("spinner")->AddComponent<Spinner>();
    s->Invoke("Fire", 1e9);  // stays pending for the whole run
  }
  world.Frame(1.0 / 60);
  for (auto _ : state) world.Frame(1.0 / 60);
  state.counters["objects"] = objects;
  state.counters["pending_calls"] = static_cast<double>(world.pendingTimers());
}
BENCHMARK(BusyFrame)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace rl
