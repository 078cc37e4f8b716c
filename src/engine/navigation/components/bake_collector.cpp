// What a level world bakes: the meshes of its objects, turned into the service's floors
// and solids in world space.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/navigation/navigation_service.h"
#include "platform/log.h"
#include "platform/rendering.h"

namespace rl {
namespace {

struct Placement {
  glm::vec3 center;
  glm::vec3 halfExtents;  // of the unit mesh scaled by the object
  glm::quat rotation;
};

// Splits a world matrix into centre, scaled half sizes and rotation. The half sizes are
// those of a mesh whose unscaled half sizes are `unit`; a mirrored matrix keeps its
// extents (a box is symmetric) and a squashed axis leaves nothing to bake.
bool Decompose(const glm::mat4& m, const glm::vec3& unit, Placement& out) {
  glm::vec3 axis[3] = {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])};
  glm::vec3 len;
  for (int i = 0; i < 3; ++i) {
    len[i] = glm::length(axis[i]);
    if (!(len[i] > 1e-6f) || !std::isfinite(len[i])) return false;
    axis[i] /= len[i];
  }
  if (glm::dot(glm::cross(axis[0], axis[1]), axis[2]) < 0.0f) axis[0] = -axis[0];
  out.center = glm::vec3(m[3]);
  out.halfExtents = unit * len;
  out.rotation = glm::normalize(glm::quat_cast(glm::mat3(axis[0], axis[1], axis[2])));
  return true;
}

// A plane mesh: 1 x 1 in its XZ, walkable on the side its Y axis points to. Reversing the
// winding makes it face down, so Recast treats it as a blocking sheet.
void AddPlane(const glm::mat4& m, bool walkable, NavBuildInput& in) {
  const glm::vec3 up = glm::vec3(m[1]);
  const glm::vec3 c[4] = {
      glm::vec3(m * glm::vec4(-0.5f, 0, -0.5f, 1)), glm::vec3(m * glm::vec4(-0.5f, 0, 0.5f, 1)),
      glm::vec3(m * glm::vec4(0.5f, 0, 0.5f, 1)), glm::vec3(m * glm::vec4(0.5f, 0, -0.5f, 1))};
  const glm::vec3 n = glm::cross(c[1] - c[0], c[2] - c[0]);
  if (!(glm::length(n) > 1e-8f)) return;
  const bool facesUp = glm::dot(n, up) > 0.0f;
  const bool flip = facesUp != walkable;
  const auto base = static_cast<std::uint32_t>(in.vertices.size());
  for (const auto& v : c) in.vertices.push_back(v);
  const std::uint32_t order[6] = {0, 1, 2, 0, 2, 3};
  const std::uint32_t flipped[6] = {0, 2, 1, 0, 3, 2};
  for (std::uint32_t i : flip ? flipped : order) in.indices.push_back(base + i);
}

// A mesh the game built (terrain, rocks, shells): its triangles in world space, walkable where
// flat enough; turned over when it must only block.
void AddTriangles(const glm::mat4& m, const CustomMesh& mesh, bool walkable, NavBuildInput& in) {
  const auto base = static_cast<std::uint32_t>(in.vertices.size());
  for (const glm::vec3& p : mesh.positions) in.vertices.push_back(glm::vec3(m * glm::vec4(p, 1)));
  // A mirroring matrix turns the winding over; so does a blocking-only mesh.
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
  const bool flip = mirrored != !walkable;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    in.indices.push_back(base + mesh.indices[t]);
    in.indices.push_back(base + mesh.indices[t + (flip ? 2 : 1)]);
    in.indices.push_back(base + mesh.indices[t + (flip ? 1 : 2)]);
  }
}

void AddShape(const MeshRenderer& r, bool walkable, NavBuildInput& in) {
  const glm::mat4 m = r.transform()->localToWorld();
  if (r.mesh == MeshKind::Custom) {
    if (r.customMesh) AddTriangles(m, *r.customMesh, walkable, in);
    return;
  }
  if (r.mesh == MeshKind::Plane) {
    AddPlane(m, walkable, in);
    return;
  }
  // Unit sizes: box 1 x 1 x 1, sphere of diameter 1, cylinder and capsule 1 wide, 2 tall.
  const glm::vec3 unit = r.mesh == MeshKind::Box || r.mesh == MeshKind::Sphere
                             ? glm::vec3(0.5f)
                             : glm::vec3(0.5f, 1.0f, 0.5f);
  Placement p;
  if (!Decompose(m, unit, p)) {
    log::Warnf("navigation bake: '", r.gameObject()->path(),
               "' is scaled to nothing on some axis; left out");
    return;
  }
  NavObstacleBox box;
  box.center = p.center;
  box.halfExtents = p.halfExtents;
  box.rotation = p.rotation;
  // Only boxes have flat tops worth walking; round shapes are gone around.
  box.walkableTop = walkable && r.mesh == MeshKind::Box;
  in.obstacles.push_back(box);
}

void Collect(const GameObject& go, bool isRoot, bool walkable, int layerMask, NavBuildInput& in) {
  if (!go.shownInScene()) return;
  // Walking figures are built from the same meshes; they are not ground.
  if (!isRoot && go.GetComponent<NavMeshAgent>()) return;
  if (const auto* mod = go.GetComponent<NavMeshModifier>(); mod && mod->enabled()) {
    if (mod->ignoreFromBuild) return;
    walkable = mod->walkable;
  }
  const int layer = go.layer();
  if (layer >= 0 && layer < 32 && (static_cast<unsigned>(layerMask) >> layer & 1u)) {
    for (const auto& c : go.components())
      if (const auto* r = dynamic_cast<const MeshRenderer*>(c.get());
          r && r->alive() && r->enabled())
        AddShape(*r, walkable, in);
  }
  for (const Transform* child : go.transform()->children())
    Collect(*child->gameObject(), false, walkable, layerMask, in);
}

}  // namespace

NavBuildInput CollectBakeInput(const NavMeshSurface& surface) {
  NavBuildInput in;
  in.name = surface.gameObject()->path();
  in.agent.radius = surface.agentRadius;
  in.agent.height = surface.agentHeight;
  in.agent.maxClimb = surface.agentClimb;
  in.agent.maxSlopeDegrees = surface.agentSlope;
  in.cellSize = surface.cellSize;
  in.tileSize = surface.tileSize;
  Collect(*surface.gameObject(), true, true, surface.layerMask, in);
  return in;
}

}  // namespace rl
