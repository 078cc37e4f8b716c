#pragma once
// The procedural meshes every instance is drawn with.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/frustum.h"
#include "platform/render.h"

namespace rl {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

/// Triangles wound so that (b - a) x (c - a) points outwards.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

/// Builds the mesh of a kind, in the sizes render.h states.
MeshData GenerateMesh(MeshKind kind);

/// The local bounding box of a kind's mesh.
Aabb MeshBounds(MeshKind kind);

/// The local bounding box of what an instance draws (its custom mesh's, for Custom).
Aabb InstanceMeshBounds(const MeshInstance& instance);

}  // namespace rl
