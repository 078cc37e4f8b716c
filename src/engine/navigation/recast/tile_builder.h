#pragma once
// Bakes one tile of the navigation mesh with Recast. Safe to run on worker
// threads: it reads shared geometry and writes only its own result.
#include <Recast.h>

#include <string>
#include <vector>

#include "engine/navigation/recast/bake_geometry.h"
#include "engine/navigation/recast/detour_ptr.h"

namespace rl::nav {

/// The grid every tile of one bake shares.
struct TileGrid {
  rcConfig config{};  ///< per-tile Recast settings (width/height/bounds filled per tile)
  float origin[3] = {0, 0, 0};
  float tileWorldSize = 0;  ///< tile edge in world units, without the border
  int tilesX = 0;
  int tilesZ = 0;
};

struct TileResult {
  bool ok = false;  ///< false when Recast failed; an empty tile is ok with no data
  TileData data;
  int polygons = 0;
  std::vector<std::string> messages;  ///< Recast's complaints, logged by the caller
};

/// Derives the shared grid from the agent and cell settings and the geometry bounds.
TileGrid MakeTileGrid(const NavBuildInput& input, const BakeGeometry& geometry);

/// Rasterises, filters, erodes, cuts the obstacle volumes out, then builds regions,
/// contours and the polygon and detail meshes of tile (tx, tz).
TileResult BuildTile(const BakeGeometry& geometry, const TileGrid& grid, int tx, int tz);

}  // namespace rl::nav
