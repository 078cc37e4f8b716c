/*
 * Turns a build input into a finished Detour mesh and a report. BakeNavMesh flattens the geometry,
 * lays a tile grid over it and prepares an empty mesh sized for that grid. Worker threads then
 * build the tiles, and the calling thread alone adds them to the mesh once all have finished. A
 * single failed tile withholds the whole mesh.
 */
#include "engine/navigation/recast/mesh_baker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/navigation/recast/tile_builder.h"
#include "platform/log.h"

namespace rl::nav {
namespace {

// Detour splits a 32-bit polygon reference into salt, tile and polygon bits; it needs at
// least 10 bits of salt, which leaves 22 for tiles and polygons together.
constexpr int kTileAndPolyBits = 22;
// At this limit 8 of the 22 bits remain for polygons, so up to 16384 tiles may hold 256 polygons
// each.
constexpr int kMaxTileBits = 14;

// Smallest number of bits that can number v things: 1 gives 0, 5 gives 3 and 8 gives 3.
int CeilLog2(unsigned v) {
  int bits = 0;
  while ((1u << bits) < v) ++bits;
  return bits;
}

std::vector<TileResult> BuildTiles(const BakeGeometry& g, const TileGrid& grid, int threads) {
  const int count = grid.tilesX * grid.tilesZ;
  std::vector<TileResult> results(count);
  std::atomic<int> next{0};
  auto work = [&] {
    // The shared counter hands each index to exactly one worker, so no two write the same result.
    // Tiles count along x first: with 4 tiles per row, index 6 is tile 2,1.
    for (int i = next++; i < count; i = next++)
      results[i] = BuildTile(g, grid, i % grid.tilesX, i / grid.tilesX);
  };
  // hardware_concurrency may return 0 when the count is unknown.
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  threads = std::min(threads, count);
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too.
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // The workers hold references to this function's locals, so all must end before it returns.
  for (auto& t : pool) t.join();
  return results;
}

DtPtr<dtNavMesh> MakeEmptyMesh(const TileGrid& grid, int tileBits) {
  dtNavMeshParams params{};
  rcVcopy(params.orig, grid.origin);
  params.tileWidth = grid.tileWorldSize;
  params.tileHeight = grid.tileWorldSize;
  params.maxTiles = grid.tilesX * grid.tilesZ;
  // For 100 tiles tileBits is 7, which leaves 15 bits, or 32768 polygons per tile.
  params.maxPolys = 1 << (kTileAndPolyBits - tileBits);
  DtPtr<dtNavMesh> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) return nullptr;
  return mesh;
}

}  // namespace

BakeResult BakeNavMesh(const NavBuildInput& input, int threads) {
  const auto start = std::chrono::steady_clock::now();
  BakeResult result;
  const BakeGeometry g = PrepareBakeGeometry(input);
  if (g.TriangleCount() == 0) {
    log::Warnf("navigation bake", input.name.empty() ? "" : " of '" + input.name + "'",
               ": no usable triangles or obstacle boxes; no mesh built");
    return result;
  }
  const TileGrid grid = MakeTileGrid(input, g);
  const int tileCount = grid.tilesX * grid.tilesZ;
  const int tileBits = CeilLog2(static_cast<unsigned>(tileCount));
  if (tileBits > kMaxTileBits) {
    log::Errorf("navigation bake: ", grid.tilesX, " x ", grid.tilesZ,
                " tiles is too many; raise the tile or cell size");
    return result;
  }
  DtPtr<dtNavMesh> mesh = MakeEmptyMesh(grid, tileBits);
  if (!mesh) {
    log::Error("navigation bake: could not initialise the Detour mesh");
    return result;
  }

  std::vector<TileResult> tiles = BuildTiles(g, grid, threads);
  const int maxPolys = 1 << (kTileAndPolyBits - tileBits);
  bool ok = true;
  for (int i = 0; i < tileCount; ++i) {
    TileResult& t = tiles[i];
    for (const auto& m : t.messages)
      log::Warnf("navigation bake, tile ", i % grid.tilesX, ",", i / grid.tilesX, ": ", m);
    // Carries on after a failure so that the log names every bad tile, not just the first.
    if (!t.ok || t.polygons > maxPolys) {
      log::Errorf("navigation bake: tile ", i % grid.tilesX, ",", i / grid.tilesX, " failed (",
                  t.polygons, " polygons)");
      ok = false;
      continue;
    }
    // A tile that succeeded without data has nothing to walk on and is no error.
    if (!t.data.data) continue;
    const int size = t.data.size;
    if (dtStatusFailed(mesh->addTile(t.data.data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      log::Errorf("navigation bake: tile ", i % grid.tilesX, ",", i / grid.tilesX,
                  " could not be added");
      ok = false;
      continue;
    }
    // The mesh owns the data only once addTile has succeeded. Releasing earlier would leak it on
    // failure, and not releasing would free it twice.
    t.data.Release();
    result.report.polygons += t.polygons;
    ++result.report.tiles;
  }
  result.report.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  result.report.ok = ok;
  const std::string what = input.name.empty() ? "" : " of '" + input.name + "'";
  log::Infof("navigation bake", what, ": ", result.report.milliseconds, " ms, ",
             result.report.tiles, " of ", tileCount, " tiles, ", result.report.polygons,
             " polygons, cell ", grid.config.cs, ok ? "" : " (failed)");
  if (ok) result.mesh = std::move(mesh);
  return result;
}

}  // namespace rl::nav
