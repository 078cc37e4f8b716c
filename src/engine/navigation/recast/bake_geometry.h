#pragma once
// Level geometry flattened into the arrays Recast reads: one vertex list, one
// triangle list with an area per triangle, and the volumes to cut out after erosion.
#include <vector>

#include "platform/navigation.h"

namespace rl::nav {

/// An obstacle volume to mark non-walkable: an exact box when axis-aligned, otherwise
/// the prism over its footprint's convex hull.
struct ObstacleVolume {
  bool axisAligned = true;
  float bmin[3] = {0, 0, 0};
  float bmax[3] = {0, 0, 0};
  std::vector<float> hull;  ///< footprint corners (x, y, z) * n, only when not axis-aligned
};

struct BakeGeometry {
  std::vector<float> verts;          ///< (x, y, z) * vertex count
  std::vector<int> tris;             ///< three vertex indices per triangle
  std::vector<unsigned char> areas;  ///< Recast area per triangle (walkable or null)
  std::vector<float> triBounds;      ///< (minx, minz, maxx, maxz) per triangle
  std::vector<ObstacleVolume> obstacles;
  float bmin[3] = {0, 0, 0};
  float bmax[3] = {0, 0, 0};

  int VertexCount() const { return static_cast<int>(verts.size() / 3); }
  int TriangleCount() const { return static_cast<int>(tris.size() / 3); }
};

/// Validates and flattens the input. Bad triangles and boxes are skipped with a warning
/// naming their index; slopes above maxSlopeDegrees and every box face are non-walkable.
BakeGeometry PrepareBakeGeometry(const NavBuildInput& input);

/// The eight corners of a box, bottom four first.
std::vector<glm::vec3> BoxCorners(const NavObstacleBox& box);

}  // namespace rl::nav
