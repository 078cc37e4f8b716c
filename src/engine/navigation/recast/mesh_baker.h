#pragma once
// Bakes a whole navigation mesh: flattens the level, builds its tiles in parallel
// and assembles them into one Detour mesh.
#include "engine/navigation/recast/detour_ptr.h"
#include "platform/navigation.h"

namespace rl::nav {

struct BakeResult {
  DtPtr<dtNavMesh> mesh;  ///< null when the bake failed
  NavBuildReport report;
};

/// Bakes input with up to threads workers (0: one per hardware thread) and logs the time taken.
BakeResult BakeNavMesh(const NavBuildInput& input, int threads);

}  // namespace rl::nav
