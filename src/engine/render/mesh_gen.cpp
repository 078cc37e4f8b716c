/*
 * Builds the triangles that instances are drawn with, and the boxes that bound them. GenerateMesh
 * turns a kind into calls on a MeshBuilder, whose shapes all go through Add for vertices and
 * Triangle for indices, so winding is settled in one place, from the normals. MakeCustomMesh works
 * without the builder: it filters the caller's triangles, fills in normals and bounds, and numbers
 * the mesh. The sizes in MeshBounds are written by hand and must follow those in GenerateMesh.
 */
#include "engine/render/mesh_gen.h"

#include <atomic>
#include <cassert>
#include <cmath>
#include <memory>
#include <utility>

#include <glm/gtc/constants.hpp>

namespace rl {
namespace {

// Around the Y axis and pole to pole, by detail; rings stay even, so capsules split at the
// equator.
struct Division {
  int segments, rings;
};
// Indexed by the value of MeshDetail, so the order must stay Full, Reduced, Low.
constexpr Division kDivisions[kMeshDetailCount] = {{24, 16}, {12, 8}, {8, 4}};

class MeshBuilder {
 public:
  explicit MeshBuilder(Division division) : segments_(division.segments), rings_(division.rings) {}
  int rings() const { return rings_; }
  float RingAngle(int ring) const { return glm::pi<float>() * static_cast<float>(ring) / rings_; }

  // The normal may have any length but zero. Indices must fit 16 bits; the largest mesh built
  // here, a full capsule, has 18 rings of 25 vertices, 450 in all.
  std::uint16_t Add(const glm::vec3& position, const glm::vec3& normal) {
    assert(mesh_.vertices.size() < 65535 && "mesh too large for 16-bit indices");
    mesh_.vertices.push_back({position, glm::normalize(normal)});
    return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
  }

  // Skips degenerate triangles (poles) and orients the rest by their vertex normals.
  void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    const MeshVertex& va = mesh_.vertices[a];
    const MeshVertex& vb = mesh_.vertices[b];
    const MeshVertex& vc = mesh_.vertices[c];
    const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, face) < 1e-12f) return;
    // Swapping two corners reverses the winding, so callers may name corners in either direction:
    // the box's -x face passes the same u and v as its +x face and still ends up facing outwards.
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }

  void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // A flat rectangle centred at `center` spanning +-u and +-v, facing `normal`.
  void Face(const glm::vec3& center, const glm::vec3& u, const glm::vec3& v,
            const glm::vec3& normal) {
    const std::uint16_t a = Add(center - u - v, normal);
    const std::uint16_t b = Add(center + u - v, normal);
    const std::uint16_t c = Add(center + u + v, normal);
    const std::uint16_t d = Add(center - u + v, normal);
    Quad(a, b, c, d);
  }

  // Rings of latitude (polar angle theta from +Y) shifted along Y; consecutive
  // rings are joined. A sphere is one run; a capsule repeats the equator.
  void LatLong(const std::vector<std::pair<float, float>>& rings, float radius) {
    const auto first = static_cast<std::uint16_t>(mesh_.vertices.size());
    for (const auto& [theta, y_offset] : rings) {
      // The last column repeats the first at phi = 2 pi, so the quads need no wrap-around and a
      // ring takes segments_ + 1 vertices, 25 at full detail.
      for (int s = 0; s <= segments_; ++s) {
        const float phi = glm::two_pi<float>() * static_cast<float>(s) / segments_;
        const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                          std::sin(theta) * std::sin(phi));
        Add(n * radius + glm::vec3(0.0f, y_offset, 0.0f), n);
      }
    }
    const int stride = segments_ + 1;
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
      for (int s = 0; s < segments_; ++s) {
        const auto at = [&](std::size_t ring, int seg) {
          return static_cast<std::uint16_t>(first + ring * stride + seg);
        };
        Quad(at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1));
      }
    }
  }

  void Disc(float y, float radius, const glm::vec3& normal) {
    const std::uint16_t center = Add({0.0f, y, 0.0f}, normal);
    std::uint16_t previous = 0;
    for (int s = 0; s <= segments_; ++s) {
      const float phi = glm::two_pi<float>() * static_cast<float>(s) / segments_;
      // The rim gets vertices of its own even where a wall already ends there, since these need
      // the cap's normal and the edge must stay sharp.
      const std::uint16_t rim = Add({radius * std::cos(phi), y, radius * std::sin(phi)}, normal);
      if (s > 0) Triangle(center, previous, rim);
      previous = rim;
    }
  }

  MeshData Take() { return std::move(mesh_); }

 private:
  int segments_, rings_;
  MeshData mesh_;
};

}  // namespace

MeshData GenerateMesh(MeshKind kind, MeshDetail detail) {
  MeshBuilder b(kDivisions[static_cast<int>(detail)]);
  const glm::vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
  switch (kind) {
    case MeshKind::Box:
      b.Face(x, y, z, {1, 0, 0});
      b.Face(-x, y, z, {-1, 0, 0});
      b.Face(y, z, x, {0, 1, 0});
      b.Face(-y, z, x, {0, -1, 0});
      b.Face(z, x, y, {0, 0, 1});
      b.Face(-z, x, y, {0, 0, -1});
      break;
    case MeshKind::Plane:
      b.Face({0, 0, 0}, z, x, {0, 1, 0});
      break;
    case MeshKind::Sphere: {
      std::vector<std::pair<float, float>> rings;
      for (int r = 0; r <= b.rings(); ++r) rings.emplace_back(b.RingAngle(r), 0.0f);
      b.LatLong(rings, 0.5f);
      break;
    }
    case MeshKind::Cylinder:
      // Two rings at the equator's angle have horizontal normals and differ only in y, which makes
      // the wall from y = 1 to y = -1.
      b.LatLong({{glm::half_pi<float>(), 1.0f}, {glm::half_pi<float>(), -1.0f}}, 0.5f);
      b.Disc(1.0f, 0.5f, {0, 1, 0});
      b.Disc(-1.0f, 0.5f, {0, -1, 0});
      break;
    case MeshKind::Capsule: {
      std::vector<std::pair<float, float>> rings;
      // Both loops include the middle ring. With 16 rings, 0 to 8 are raised by 0.5 and 8 to 16
      // lowered by 0.5, so the straight wall joins the two copies of ring 8 and the ends reach y =
      // 1 and y = -1.
      for (int r = 0; r <= b.rings() / 2; ++r) rings.emplace_back(b.RingAngle(r), 0.5f);
      for (int r = b.rings() / 2; r <= b.rings(); ++r) rings.emplace_back(b.RingAngle(r), -0.5f);
      b.LatLong(rings, 0.5f);
      break;
    }
    case MeshKind::Custom:
      break;  // the game's own: it brings its triangles
  }
  return b.Take();
}

// Each box is a centre and half extents. Detail plays no part, as a coarser mesh has its vertices
// on the same round surface.
Aabb MeshBounds(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box:
    case MeshKind::Sphere:
      return {{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    case MeshKind::Plane:
      return {{0, 0, 0}, {0.5f, 0.0f, 0.5f}};
    case MeshKind::Cylinder:
    case MeshKind::Capsule:
      return {{0, 0, 0}, {0.5f, 1.0f, 0.5f}};
    case MeshKind::Custom:
      break;
  }
  return {{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
}

Aabb InstanceMeshBounds(const MeshInstance& instance) {
  if (instance.mesh != MeshKind::Custom) return MeshBounds(instance.mesh);
  if (!instance.custom) return {{0, 0, 0}, {0, 0, 0}};
  const CustomMesh& m = *instance.custom;
  return {(m.bounds_min + m.bounds_max) * 0.5f, (m.bounds_max - m.bounds_min) * 0.5f};
}

}  // namespace rl

namespace rl {

std::shared_ptr<const CustomMesh> MakeCustomMesh(std::vector<glm::vec3> positions,
                                                 std::vector<std::uint32_t> indices,
                                                 std::vector<glm::vec3> normals) {
  static std::atomic<std::uint64_t> next_id{1};
  auto mesh = std::make_shared<CustomMesh>();
  // Triangles naming a position that does not exist are dropped whole.
  std::vector<std::uint32_t> kept;
  kept.reserve(indices.size());
  // One or two indices left over at the end form no triangle and are dropped: of 7, only the first
  // 6 are used.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
    if (indices[t] < positions.size() && indices[t + 1] < positions.size() &&
        indices[t + 2] < positions.size())
      kept.insert(kept.end(), {indices[t], indices[t + 1], indices[t + 2]});
  indices = std::move(kept);
  // Any count other than one normal per position, none included, means that all are computed here.
  // The filtering above must come first, as these loops index positions unchecked.
  if (normals.size() != positions.size()) {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
      const glm::vec3 &a = positions[indices[t]], &b = positions[indices[t + 1]],
                      &c = positions[indices[t + 2]];
      const glm::vec3 n = glm::cross(b - a, c - a);  // its length weighs by area
      for (int k = 0; k < 3; ++k) normals[indices[t + k]] += n;
    }
    // A position in no triangle, or whose triangles cancel out, has a zero sum that cannot be
    // normalized, so it points up instead.
    for (glm::vec3& n : normals) n = glm::dot(n, n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
  }
  if (!positions.empty()) {
    mesh->bounds_min = mesh->bounds_max = positions.front();
    for (const glm::vec3& p : positions) {
      mesh->bounds_min = glm::min(mesh->bounds_min, p);
      mesh->bounds_max = glm::max(mesh->bounds_max, p);
    }
  }
  mesh->positions = std::move(positions);
  mesh->normals = std::move(normals);
  mesh->indices = std::move(indices);
  // The counter is atomic, so meshes made on several threads at once still get different ids.
  mesh->id = next_id++;
  return mesh;
}

}  // namespace rl
