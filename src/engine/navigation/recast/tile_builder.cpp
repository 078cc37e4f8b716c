#include "engine/navigation/recast/tile_builder.h"

#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace rl::nav {
namespace {

constexpr unsigned char kGroundArea = 0;
constexpr unsigned short kWalkFlag = 1;

// Keeps Recast's log lines so the calling thread can print them.
class CollectingContext : public rcContext {
 public:
  explicit CollectingContext(std::vector<std::string>& out) : rcContext(true), out_(out) {}

 protected:
  // Only errors: Recast's warnings report routine buffer growth.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category != RC_LOG_ERROR) return;
    out_.emplace_back(msg, static_cast<size_t>(std::max(len, 0)));
  }

 private:
  std::vector<std::string>& out_;
};

bool Rasterise(rcContext& ctx, const BakeGeometry& g, const rcConfig& cfg, rcHeightfield& solid) {
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  for (int t = 0; t < g.TriangleCount(); ++t) {
    const float* b = &g.triBounds[t * 4];
    if (b[2] < cfg.bmin[0] || b[0] > cfg.bmax[0] || b[3] < cfg.bmin[2] || b[1] > cfg.bmax[2])
      continue;
    tris.insert(tris.end(), &g.tris[t * 3], &g.tris[t * 3] + 3);
    areas.push_back(g.areas[t]);
  }
  if (tris.empty()) return true;
  return rcRasterizeTriangles(&ctx, g.verts.data(), g.VertexCount(), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), solid, cfg.walkableClimb);
}

// Cuts the floors strictly inside a solid whose top stays walkable: a span goes when its
// cell's centre at the span's height lies inside the box, below its top by more than a
// cell. Top spans sit at or above the top face (Recast rounds surfaces up), so they stay.
void CutInside(const ObstacleVolume& o, const rcConfig& cfg, rcCompactHeightfield& chf) {
  const glm::quat toLocal = glm::inverse(o.rotation);
  const glm::vec3& h = o.halfExtents;
  const int x0 = std::max(0, static_cast<int>(std::floor((o.bmin[0] - chf.bmin[0]) / cfg.cs)));
  const int z0 = std::max(0, static_cast<int>(std::floor((o.bmin[2] - chf.bmin[2]) / cfg.cs)));
  const int x1 = std::min(chf.width - 1, static_cast<int>((o.bmax[0] - chf.bmin[0]) / cfg.cs));
  const int z1 = std::min(chf.height - 1, static_cast<int>((o.bmax[2] - chf.bmin[2]) / cfg.cs));
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const rcCompactCell& cell = chf.cells[x + z * chf.width];
      for (unsigned i = cell.index, n = cell.index + cell.count; i < n; ++i) {
        if (chf.areas[i] == RC_NULL_AREA) continue;
        const glm::vec3 p(chf.bmin[0] + (x + 0.5f) * cfg.cs, chf.bmin[1] + chf.spans[i].y * cfg.ch,
                          chf.bmin[2] + (z + 0.5f) * cfg.cs);
        const glm::vec3 l = toLocal * (p - o.center);
        if (std::fabs(l.x) < h.x && std::fabs(l.z) < h.z && l.y < h.y - cfg.ch &&
            l.y > -h.y - cfg.ch * 2.0f)
          chf.areas[i] = RC_NULL_AREA;
      }
    }
}

// Recast keeps a walkable floor inside every closed box and on its top; the volumes are
// cut out only now, after erosion, so the clearance comes from the box faces alone.
void CutObstacles(rcContext& ctx, const BakeGeometry& g, const rcConfig& cfg,
                  rcCompactHeightfield& chf) {
  const float below = cfg.ch * 2.0f;
  const float above = cfg.walkableClimb * cfg.ch + cfg.ch * 2.0f;
  for (const auto& o : g.obstacles) {
    if (o.bmax[0] < cfg.bmin[0] || o.bmin[0] > cfg.bmax[0] || o.bmax[2] < cfg.bmin[2] ||
        o.bmin[2] > cfg.bmax[2])
      continue;
    if (o.keepTop && !o.upright) {
      CutInside(o, cfg, chf);
    } else if (o.keepTop) {
      // An upright solid's inside is its footprint up to just under its top face.
      const float bottom = o.bmin[1] - below, top = o.bmax[1] - cfg.ch * 1.5f;
      if (o.axisAligned) {
        const float bmin[3] = {o.bmin[0], bottom, o.bmin[2]};
        const float bmax[3] = {o.bmax[0], top, o.bmax[2]};
        rcMarkBoxArea(&ctx, bmin, bmax, RC_NULL_AREA, chf);
      } else {
        rcMarkConvexPolyArea(&ctx, o.hull.data(), static_cast<int>(o.hull.size() / 3), bottom, top,
                             RC_NULL_AREA, chf);
      }
    } else if (o.axisAligned) {
      const float bmin[3] = {o.bmin[0], o.bmin[1] - below, o.bmin[2]};
      const float bmax[3] = {o.bmax[0], o.bmax[1] + above, o.bmax[2]};
      rcMarkBoxArea(&ctx, bmin, bmax, RC_NULL_AREA, chf);
    } else {
      rcMarkConvexPolyArea(&ctx, o.hull.data(), static_cast<int>(o.hull.size() / 3),
                           o.bmin[1] - below, o.bmax[1] + above, RC_NULL_AREA, chf);
    }
  }
}

bool MakeTileData(const rcConfig& cfg, rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh, int tx,
                  int tz, TileResult& out) {
  for (int i = 0; i < pmesh.npolys; ++i) {
    if (pmesh.areas[i] == RC_WALKABLE_AREA) pmesh.areas[i] = kGroundArea;
    pmesh.flags[i] = kWalkFlag;
  }
  dtNavMeshCreateParams p{};
  p.verts = pmesh.verts;
  p.vertCount = pmesh.nverts;
  p.polys = pmesh.polys;
  p.polyAreas = pmesh.areas;
  p.polyFlags = pmesh.flags;
  p.polyCount = pmesh.npolys;
  p.nvp = pmesh.nvp;
  p.detailMeshes = dmesh.meshes;
  p.detailVerts = dmesh.verts;
  p.detailVertsCount = dmesh.nverts;
  p.detailTris = dmesh.tris;
  p.detailTriCount = dmesh.ntris;
  p.walkableHeight = cfg.walkableHeight * cfg.ch;
  p.walkableRadius = cfg.walkableRadius * cfg.cs;
  p.walkableClimb = cfg.walkableClimb * cfg.ch;
  p.tileX = tx;
  p.tileY = tz;
  p.tileLayer = 0;
  rcVcopy(p.bmin, pmesh.bmin);
  rcVcopy(p.bmax, pmesh.bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  if (!dtCreateNavMeshData(&p, &out.data.data, &out.data.size)) {
    out.messages.push_back("dtCreateNavMeshData failed");
    return false;
  }
  out.polygons = pmesh.npolys;
  return true;
}

}  // namespace

TileGrid MakeTileGrid(const NavBuildInput& input, const BakeGeometry& g) {
  const NavBakeAgent& a = input.agent;
  TileGrid grid;
  rcConfig& cfg = grid.config;
  cfg.cs = input.cellSize > 0 ? input.cellSize : std::max(a.radius * 0.5f, 0.05f);
  cfg.ch = input.cellHeight > 0 ? input.cellHeight : cfg.cs * 0.5f;
  cfg.walkableSlopeAngle = a.maxSlopeDegrees;
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(a.height / cfg.ch)));
  cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(a.maxClimb / cfg.ch)));
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(a.radius / cfg.cs)));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  // Under one cell, so a box's corners survive simplification and paths keep their clearance.
  cfg.maxSimplificationError = 0.9f;
  cfg.minRegionArea = 8 * 8;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  cfg.borderSize = cfg.walkableRadius + 3;

  int gw = 0, gh = 0;
  rcCalcGridSize(g.bmin, g.bmax, cfg.cs, &gw, &gh);
  int tileCells = input.tileSize > 0 ? static_cast<int>(std::ceil(input.tileSize / cfg.cs)) : 128;
  if (tileCells >= std::max(gw, gh)) tileCells = std::max(gw, gh);  // one tile covers it all
  cfg.tileSize = std::max(tileCells, 8);
  cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
  grid.tileWorldSize = cfg.tileSize * cfg.cs;
  grid.tilesX = (gw + cfg.tileSize - 1) / cfg.tileSize;
  grid.tilesZ = (gh + cfg.tileSize - 1) / cfg.tileSize;
  rcVcopy(grid.origin, g.bmin);
  return grid;
}

TileResult BuildTile(const BakeGeometry& g, const TileGrid& grid, int tx, int tz) {
  TileResult out;
  CollectingContext ctx(out.messages);
  rcConfig cfg = grid.config;
  const float border = cfg.borderSize * cfg.cs;
  cfg.bmin[0] = grid.origin[0] + tx * grid.tileWorldSize - border;
  // Recast puts a surface's top at the next cell boundary above it. An origin just above a
  // whole number of cells makes floors at multiples of the cell height come out at their
  // true height (1/20 of a cell high) instead of a whole cell above.
  cfg.bmin[1] = (std::floor(g.bmin[1] / cfg.ch) - 1.0f + 0.05f) * cfg.ch;
  cfg.bmin[2] = grid.origin[2] + tz * grid.tileWorldSize - border;
  cfg.bmax[0] = grid.origin[0] + (tx + 1) * grid.tileWorldSize + border;
  cfg.bmax[1] = g.bmax[1] + cfg.ch * (cfg.walkableHeight + 1);
  cfg.bmax[2] = grid.origin[2] + (tz + 1) * grid.tileWorldSize + border;

  DtPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return out;
  if (!Rasterise(ctx, g, cfg, *solid)) return out;
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  DtPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return out;
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return out;
  CutObstacles(ctx, g, cfg, *chf);

  // Layer partitioning needs no distance field or watershed: about 40 % off the bake, and
  // within a tile its polygons are as tidy.
  if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) return out;
  DtPtr<rcContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return out;
  if (cset->nconts == 0) {
    out.ok = true;  // nothing walkable in this tile
    return out;
  }
  DtPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return out;
  DtPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh))
    return out;
  if (pmesh->npolys == 0) {
    out.ok = true;
    return out;
  }
  out.ok = MakeTileData(cfg, *pmesh, *dmesh, tx, tz, out);
  return out;
}

}  // namespace rl::nav
