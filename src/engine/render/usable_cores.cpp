/*
 * Takes the smaller of the hardware thread count and the scheduler's affinity mask, skipping
 * whichever reports nothing, with a floor of one.
 */
#include "engine/render/usable_cores.h"

#include <algorithm>
#include <thread>

#include <sched.h>

namespace rl {

int UsableCores() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int allowed = CPU_COUNT(&set);
    if (allowed > 0 && (cores <= 0 || allowed < cores)) cores = allowed;
  }
  return std::max(cores, 1);
}

}  // namespace rl
