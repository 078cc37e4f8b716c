#include "engine/render/mesh_gen.h"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

namespace rl {
namespace {

// Signed volume by the divergence theorem: positive only if every triangle
// faces outwards, and close to the solid's volume only if the mesh is closed.
float SignedVolume(const MeshData& mesh) {
  float volume = 0.0f;
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const glm::vec3& a = mesh.vertices[mesh.indices[i]].position;
    const glm::vec3& b = mesh.vertices[mesh.indices[i + 1]].position;
    const glm::vec3& c = mesh.vertices[mesh.indices[i + 2]].position;
    volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
  }
  return volume;
}

// The point of the solid's core axis nearest to p; normals point away from it.
glm::vec3 CoreNearest(MeshKind kind, const glm::vec3& p) {
  if (kind == MeshKind::Capsule) return {0.0f, glm::clamp(p.y, -0.5f, 0.5f), 0.0f};
  if (kind == MeshKind::Cylinder) return {0.0f, glm::clamp(p.y, -0.99f, 0.99f), 0.0f};
  return glm::vec3(0.0f);
}

TEST(GenerateMesh, ClosedSolidsFaceOutwardsWithTheirVolume) {
  const float pi = glm::pi<float>();
  struct Case {
    MeshKind kind;
    float volume, tolerance;
  };
  const Case cases[] = {
      {MeshKind::Box, 1.0f, 1e-5f},
      {MeshKind::Sphere, pi / 6.0f, 0.03f},  // tessellation shaves a little off
      {MeshKind::Cylinder, pi * 0.25f * 2.0f, 0.03f},
      {MeshKind::Capsule, pi * 0.25f + pi / 6.0f, 0.05f},
  };
  // Coarser details shave more off: the lowest keeps the volume within a fifth.
  const float detail_tolerance[kMeshDetailCount] = {1.0f, 3.0f, 8.0f};
  for (const Case& c : cases)
    for (int d = 0; d < kMeshDetailCount; ++d) {
      const MeshData mesh = GenerateMesh(c.kind, static_cast<MeshDetail>(d));
      SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " detail " << d);
      EXPECT_NEAR(SignedVolume(mesh), c.volume, c.tolerance * detail_tolerance[d]);
      for (const MeshVertex& v : mesh.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
        const glm::vec3 out = v.position - CoreNearest(c.kind, v.position);
        EXPECT_GT(glm::dot(v.normal, out), 0.0f) << "normal points inwards";
      }
    }
}

TEST(GenerateMesh, StaysInsideItsBoundsWithValidIndices) {
  for (int k = 0; k < kMeshKindCount; ++k)
    for (int d = 0; d < kMeshDetailCount; ++d) {
      const MeshKind kind = static_cast<MeshKind>(k);
      const MeshData mesh = GenerateMesh(kind, static_cast<MeshDetail>(d));
      const Aabb bounds = MeshBounds(kind);
      ASSERT_FALSE(mesh.indices.empty());
      EXPECT_EQ(mesh.indices.size() % 3, 0u);
      glm::vec3 lo(1e9f), hi(-1e9f);
      for (const MeshVertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
      }
      for (std::uint16_t i : mesh.indices) EXPECT_LT(i, mesh.vertices.size());
      // The bounds are tight, so culling is neither too eager nor too lax.
      EXPECT_NEAR(glm::distance(lo, bounds.center - bounds.half_extents), 0.0f, 1e-5f) << k;
      EXPECT_NEAR(glm::distance(hi, bounds.center + bounds.half_extents), 0.0f, 1e-5f) << k;
    }
}

TEST(GenerateMesh, PlaneFacesUp) {
  const MeshData mesh = GenerateMesh(MeshKind::Plane);
  ASSERT_EQ(mesh.indices.size(), 6u);
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
    const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
    const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
  }
}

}  // namespace
}  // namespace rl
