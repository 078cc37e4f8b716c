/*
 * Builds the hook table on the first call; Reset overwrites it in place.
 */
#include "kit/kit_hooks.h"

namespace rl {

KitHooks& KitHooks::Get() {
  static KitHooks hooks;
  return hooks;
}

void KitHooks::Reset() { Get() = KitHooks{}; }

}  // namespace rl
