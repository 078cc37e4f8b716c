// Level worlds, bake modifiers and the NavMesh questions, over the navigation service.
#include "engine/navigation/navigation_service.h"
#include "platform/log.h"

namespace rl {

// Connects level surfaces to the navigation service and answers mesh questions that need no agent.
// The surface enabled last is the current one, and the static questions reach its mesh through
// MeshFor. The service does the baking, either when asked through BuildNavMesh or when a mesh is
// first needed.
RL_REGISTER(NavMeshSurface);
RL_REGISTER(NavMeshModifier);

void NavMeshSurface::Describe(TypeBuilder<NavMeshSurface>& t) {
  t.Field("agentRadius", &NavMeshSurface::agentRadius)
      .Field("agentHeight", &NavMeshSurface::agentHeight)
      .Field("agentClimb", &NavMeshSurface::agentClimb)
      .Field("agentSlope", &NavMeshSurface::agentSlope)
      .Field("layerMask", &NavMeshSurface::layerMask)
      .Field("cellSize", &NavMeshSurface::cellSize)
      .Field("tileSize", &NavMeshSurface::tileSize)
      .Property("bakeCount", [](const NavMeshSurface& s) { return s.bakeCount(); })
      .Property("lastBakeMilliseconds",
                [](const NavMeshSurface& s) { return s.lastBakeMilliseconds(); })
      .Op("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
}

// Agents are unbound here while `mesh_` still exists; after OnDestroy `service_` is null and
// nothing is left to do.
NavMeshSurface::~NavMeshSurface() {
  if (service_) service_->SurfaceDestroyed(*this);
}

void NavMeshSurface::OnEnable() {
  // Disabling keeps `service_`, so enabling again returns to the same service and makes this
  // surface the current one.
  if (auto* s = service_ ? service_ : NavigationService::Current()) s->SurfaceEnabled(*this);
}

void NavMeshSurface::OnDisable() {
  if (service_) service_->SurfaceDisabled(*this);
}

void NavMeshSurface::OnDestroy() {
  if (service_) service_->SurfaceDestroyed(*this);
}

void NavMeshSurface::BuildNavMesh() {
  // Bakes before returning. A background bake still running is finished first and counted too, so
  // `bakeCount` then rises by two.
  if (auto* s = service_ ? service_ : NavigationService::Current())
    s->Bake(*this);
  else
    log::Warnf("navigation: '", gameObject()->path(),
               "' cannot bake: no navigation service is installed");
}

void NavMeshModifier::Describe(TypeBuilder<NavMeshModifier>& t) {
  t.Field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild)
      .Field("walkable", &NavMeshModifier::walkable);
}

namespace {

NavigationWorld* MeshFor(int areaMask) {
  // Tested first, so a mask without the walkable bit never sets off the bake that CurrentMesh may
  // run or wait for.
  if (!(areaMask & NavMesh::WalkableArea)) return nullptr;
  NavigationService* s = NavigationService::Current();
  return s ? s->CurrentMesh() : nullptr;
}

}  // namespace

bool NavMesh::IsReady() {
  NavigationService* s = NavigationService::Current();
  // True doesn't promise a mesh: it also holds with no service, no shown surface, or background
  // bakes off, when the first question may bake on the spot.
  return !s || s->AnswersAtOnce();
}

bool NavMesh::SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
  // Cleared first so that a reused `hit` carries no old result when this returns false.
  hit = NavMeshHit{};
  NavigationWorld* mesh = MeshFor(areaMask);
  if (!mesh) return false;
  const NavHit found = mesh->SamplePosition(sourcePosition, maxDistance);
  if (!found.hit) return false;
  hit.hit = true;
  hit.position = found.position;
  hit.distance = found.distance;
  hit.mask = WalkableArea;
  return true;
}

bool NavMesh::CalculatePath(const glm::vec3& sourcePosition, const glm::vec3& targetPosition,
                            int areaMask, NavMeshPath& path) {
  path.ClearCorners();
  NavigationWorld* mesh = MeshFor(areaMask);
  if (!mesh) return false;
  NavPath planned;
  path.status = ToNavMeshPathStatus(mesh->CalculatePath(sourcePosition, targetPosition, planned));
  // Handed over before the status is judged, so `path` receives whatever corners the planner left
  // even when the result is false.
  path.corners = std::move(planned.corners);
  return path.status != NavMeshPathStatus::PathInvalid;
}

}  // namespace rl
