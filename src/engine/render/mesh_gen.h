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

/// How finely a round kind (sphere, cylinder, capsule) is divided. Far away a coarser
/// mesh looks the same and costs the software rasteriser far less: it shades at least a
/// block of pixels per triangle, however small the triangle.
enum class MeshDetail : std::uint8_t { Full, Reduced, Low };
inline constexpr int kMeshDetailCount = 3;

/// Builds the mesh of a kind, in the sizes render.h states. Boxes and planes are the same at
/// every detail.
MeshData GenerateMesh(MeshKind kind, MeshDetail detail = MeshDetail::Full);

/// The local bounding box of a kind's mesh.
Aabb MeshBounds(MeshKind kind);

/// The local bounding box of what an instance draws (its custom mesh's, for Custom).
Aabb InstanceMeshBounds(const MeshInstance& instance);

}  // namespace rl
