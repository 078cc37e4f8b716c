#pragma once
// Level geometry flattened into the arrays Recast reads: one vertex list, one
// triangle list with an area per triangle, and the volumes to cut out after erosion.
#include <vector>

#include "platform/navigation.h"

namespace rl::nav {

/// An obstacle volume to mark non-walkable: an exact box when axis-aligned, otherwise
/// the prism over its footprint's convex hull.
struct ObstacleVolume {
  /// A solid with a walkable top: only spans strictly inside the box are cut, tested
  /// exactly against the oriented box below (the bounds still give the cells to visit).
  bool keepTop = false;
  bool upright = true;  ///< turned about the vertical only: its top face is level
  glm::vec3 center{0.0f};
  glm::vec3 halfExtents{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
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
/// naming their index; slopes above maxSlopeDegrees and every box face are non-walkable,
/// except the upward faces of boxes with a walkable top.
BakeGeometry PrepareBakeGeometry(const NavBuildInput& input);

/// The eight corners of a box, bottom four first.
std::vector<glm::vec3> BoxCorners(const NavObstacleBox& box);

}  // namespace rl::nav
