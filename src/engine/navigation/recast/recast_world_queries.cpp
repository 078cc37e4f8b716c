// The mesh side of the Recast world: baking, debug geometry, nearest points, paths.
#include <DetourCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>

#include "engine/navigation/recast/mesh_baker.h"
#include "engine/navigation/recast/recast_world.h"
#include "platform/log.h"

namespace rl::nav {
namespace {

const float* F(const glm::vec3& v) { return &v.x; }

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Detour's own nearest-polygon search favours the polygon under the point; this one
// keeps the true nearest point in 3D over every polygon the search box touches.
class NearestPointQuery final : public dtPolyQuery {
 public:
  NearestPointQuery(const dtNavMeshQuery& query, const float* center)
      : query_(query), center_(center) {}
  // Detour calls this once per batch of polygons, so the best point so far lives in the members
  // and carries over between batches. A polygon whose closest point cannot be computed is skipped,
  // and on equal distances the first one seen stays.
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float p[3];
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, p, nullptr))) continue;
      const float d = dtVdistSqr(center_, p);
      if (d < bestDistSqr) {
        bestDistSqr = d;
        dtVcopy(best, p);
      }
    }
  }
  // Infinite until a polygon is measured, so the first one wins the comparison.
  float bestDistSqr = INFINITY;
  float best[3] = {0, 0, 0};

 private:
  const dtNavMeshQuery& query_;
  // Borrowed, not copied: the point passed in must outlive the query object.
  const float* center_;
};

}  // namespace

RecastNavigationWorld::RecastNavigationWorld(const NavWorldSettings& settings)
    : settings_(settings) {
  settings_.maxAgents = std::max(settings_.maxAgents, 1);
  settings_.maxAgentRadius = std::max(settings_.maxAgentRadius, 0.05f);
  // Detour's node pool uses 16-bit indices by default, hence the upper bound.
  settings_.maxSearchNodes = std::clamp(settings_.maxSearchNodes, 64, 65535);
  settings_.maxPathPolygons = std::max(settings_.maxPathPolygons, 8);
  settings_.maxPathCorners = std::max(settings_.maxPathCorners, 2);
  filter_.setIncludeFlags(0xffff);  // every polygon and every area
  filter_.setExcludeFlags(0);
  // Scratch buffers sized once and overwritten even by const path queries, so results must be
  // copied out before the next call. A corner takes three floats: the minimum of 2 corners gives
  // 6.
  polys_.resize(settings_.maxPathPolygons);
  corners_.resize(settings_.maxPathCorners * 3);
}

// If a bake is still running, the future from std::async waits for it on destruction, so
// destroying the world can block.
RecastNavigationWorld::~RecastNavigationWorld() = default;

NavBuildReport RecastNavigationWorld::Build(const NavBuildInput& input) {
  // An earlier background bake is installed first; otherwise a later FinishBuild would replace
  // this newer mesh with the older one.
  if (pending_.valid()) FinishBuild();
  return Install(BakeNavMesh(input, settings_.bakeThreads));
}

void RecastNavigationWorld::BeginBuild(NavBuildInput input) {
  if (pending_.valid()) FinishBuild();
  // The bake reads only its own copy of the input and writes only its result.
  pending_ = std::async(std::launch::async, [in = std::move(input), threads = settings_.bakeThreads] {
    return BakeNavMesh(in, threads);
  });
}

// Also true when no bake was started. The zero wait only polls, so this can be called every frame.
bool RecastNavigationWorld::BuildReady() const {
  return !pending_.valid() ||
         pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

NavBuildReport RecastNavigationWorld::FinishBuild() {
  if (!pending_.valid()) return {};
  // Blocks until the bake is done. get() also leaves pending_ invalid, so a second call returns an
  // empty report.
  return Install(pending_.get());
}

NavBuildReport RecastNavigationWorld::Install(BakeResult bake) {
  // A bake without a mesh changes nothing: the old mesh, crowd and agents stay in use.
  if (!bake.mesh) return bake.report;

  std::vector<std::pair<NavAgentId, glm::vec3>> placed;
  // Positions live in the crowd, so they are read before it is destroyed. The separate list also
  // lets the loop below erase from agents_ while it runs.
  for (const auto& [id, a] : agents_) placed.emplace_back(id, Position(id));
  // The crowd and the query both point into the mesh, so they go before it is replaced.
  crowd_.reset();
  query_.reset();
  mesh_ = std::move(bake.mesh);
  query_.reset(dtAllocNavMeshQuery());
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), settings_.maxSearchNodes)) ||
      !CreateCrowd()) {
    log::Error("navigation: could not set up queries on the new mesh");
    // With no crowd left, the loop below removes every agent.
    crowd_.reset(), query_.reset(), mesh_.reset();
    bake.report.ok = false;
  }
  // Agents keep their handles across a re-bake: placed again where they stood.
  for (const auto& [id, position] : placed) {
    Agent& a = agents_.at(id);
    // The old slot belonged to the destroyed crowd; Enter assigns a new one.
    a.slot = -1;
    dtPolyRef ref = 0;
    glm::vec3 onMesh;
    if (!crowd_ || !Snap(position, ref, onMesh) || !Enter(a, onMesh)) {
      log::Warnf("navigation: agent ", id, " has no place on the new mesh; removed");
      agents_.erase(id);
      continue;
    }
    if (a.hasDestination) {
      a.hasDestination = Snap(a.destination, a.destinationRef, a.destination);
      // The new crowd knows no target for this agent, so its path is searched from scratch.
      if (a.hasDestination) RequestFullPath(a);
    }
  }
  return bake.report;
}

std::vector<glm::vec3> RecastNavigationWorld::DebugTriangles() const {
  std::vector<glm::vec3> out;
  if (!mesh_) return out;
  // The const reference selects Detour's public getTile; the non-const overload is private.
  const dtNavMesh& mesh = *mesh_;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // Unused tile slots have no header.
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      // These links have no surface and no entry in detailMeshes, so p must not index it for them.
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      const dtPolyDetail& pd = tile->detailMeshes[p];
      for (int j = 0; j < pd.triCount; ++j) {
        // Each detail triangle is four bytes: three vertex indices, then edge flags.
        const unsigned char* t = &tile->detailTris[(pd.triBase + j) * 4];
        for (int k = 0; k < 3; ++k) {
          // Indices below vertCount name the polygon's own corners, the rest its extra detail
          // vertices. With vertCount 4 and vertBase 10, index 5 reads detail vertex 11.
          const float* v = t[k] < poly.vertCount
                               ? &tile->verts[poly.verts[t[k]] * 3]
                               : &tile->detailVerts[(pd.vertBase + t[k] - poly.vertCount) * 3];
          out.emplace_back(v[0], v[1], v[2]);
        }
      }
    }
  }
  return out;
}

bool RecastNavigationWorld::Snap(const glm::vec3& point, dtPolyRef& ref, glm::vec3& onMesh) const {
  ref = 0;
  if (!query_ || !Finite(point)) return false;
  float nearest[3];
  // Finding no polygon in the box still counts as success in Detour, with a zero ref, so both are
  // tested.
  if (dtStatusFailed(
          query_->findNearestPoly(F(point), F(settings_.snapExtents), &filter_, &ref, nearest)) ||
      !ref)
    return false;
  onMesh = {nearest[0], nearest[1], nearest[2]};
  // Detour clamps the search box into each tile's bounds, so a point far above or below a
  // tile can still come back with a polygon: keep only answers inside the box.
  const glm::vec3 off = glm::abs(onMesh - point);
  const glm::vec3& box = settings_.snapExtents;
  if (off.x > box.x || off.y > box.y || off.z > box.z) {
    ref = 0;
    return false;
  }
  return true;
}

NavHit RecastNavigationWorld::SamplePosition(const glm::vec3& point, float maxDistance) const {
  NavHit hit;
  // Written as a negated comparison so that NaN is refused too; zero is allowed.
  if (!query_ || !Finite(point) || !(maxDistance >= 0.0f) || !std::isfinite(maxDistance))
    return hit;
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  NearestPointQuery nearest(*query_, F(point));
  query_->queryPolygons(F(point), extents, &filter_, &nearest);
  // The search box reaches further at its corners than maxDistance. With a limit of 2, a point 1.5
  // away on both x and z is inside the box, but 4.5 > 4 makes it a miss.
  if (nearest.bestDistSqr > maxDistance * maxDistance) return hit;
  hit.hit = true;
  hit.position = {nearest.best[0], nearest.best[1], nearest.best[2]};
  hit.distance = std::sqrt(nearest.bestDistSqr);
  return hit;
}

NavPathStatus RecastNavigationWorld::CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                                   NavPath& path) const {
  // Cleared up front, so that an early return leaves no corners from a previous call.
  path.status = NavPathStatus::Invalid;
  path.corners.clear();
  dtPolyRef startRef = 0, endRef = 0;
  glm::vec3 start, end;
  if (!Snap(from, startRef, start) || !Snap(to, endRef, end)) return path.status;

  int npolys = 0;
  const dtStatus found = query_->findPath(startRef, endRef, F(start), F(end), &filter_,
                                          polys_.data(), &npolys, settings_.maxPathPolygons);
  if (dtStatusFailed(found) || npolys == 0) return path.status;
  // An unreachable goal is no failure to Detour: it returns the path to the polygon it got nearest
  // with.
  bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || polys_[npolys - 1] != endRef;
  if (partial) {
    float closest[3];
    if (dtStatusFailed(query_->closestPointOnPoly(polys_[npolys - 1], F(end), closest, nullptr)))
      return path.status;
    // The path now ends at the last polygon's closest point to the goal.
    end = {closest[0], closest[1], closest[2]};
  }
  int ncorners = 0;
  const dtStatus straight =
      query_->findStraightPath(F(start), F(end), polys_.data(), npolys, corners_.data(), nullptr,
                               nullptr, &ncorners, settings_.maxPathCorners);
  if (dtStatusFailed(straight) || ncorners == 0) return path.status;
  // Running out of corner slots still succeeds, but the corners stop before the end, so the path
  // counts as partial.
  partial = partial || dtStatusDetail(straight, DT_BUFFER_TOO_SMALL);
  for (int i = 0; i < ncorners; ++i)
    path.corners.emplace_back(corners_[i * 3], corners_[i * 3 + 1], corners_[i * 3 + 2]);
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return path.status;
}

}  // namespace rl::nav
