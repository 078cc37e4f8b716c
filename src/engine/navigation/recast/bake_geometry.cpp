/*
 * Flattens a bake's triangle soup and obstacle boxes into one set of vertex and triangle arrays,
 * plus one volume per accepted box. PrepareBakeGeometry copies the soup first, then screens the
 * boxes, finds the level's lowest point and appends each box's faces and volume. Both sources go
 * through AddTriangle, which keeps indices, areas and ground bounds in step. Overall bounds come
 * last, because they cover what the earlier steps let in.
 */
#include "engine/navigation/recast/bake_geometry.h"

#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log.h"

namespace rl::nav {
namespace {

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A box keeps its exact volume as an AABB when its rotation only permutes or flips axes.
bool IsAxisAligned(const glm::quat& q) {
  // Each entry of the matrix must be near 0 or near 1 in size. A quarter turn about y passes,
  // while a 45 degree turn gives entries of about 0.707 and fails.
  const glm::mat3 m = glm::mat3_cast(q);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) {
      const float a = std::fabs(m[c][r]);
      if (a > 1e-4f && a < 1.0f - 1e-4f) return false;
    }
  return true;
}

// Positive when the path o, a, b turns left in the (x, z) plane, and zero when the three are in
// line or two neighbours coincide.
float Cross2(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain over the corners' ground footprint (x, z).
std::vector<glm::vec2> FootprintHull(const std::vector<glm::vec3>& corners) {
  std::vector<glm::vec2> p;
  for (const auto& c : corners) p.emplace_back(c.x, c.z);
  std::sort(p.begin(), p.end(), [](const glm::vec2& a, const glm::vec2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  // The chain can briefly hold more entries than there are points, since the start is pushed again
  // at the end, hence twice the room.
  std::vector<glm::vec2> hull(2 * p.size());
  size_t k = 0;
  // Lower chain, left to right. Popping on <= 0 also drops duplicates, which an upright box yields
  // because its top and bottom corners share a footprint.
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  // Upper chain, right to left. The floor t stops it from popping points of the finished lower
  // chain.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross2(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
    hull[k++] = p[i - 1];
  }
  // The last point pushed is the first one again, so it is cut off.
  hull.resize(k > 0 ? k - 1 : 0);
  return hull;
}

// The vertices must already be in g.verts, as the bounds are read from there. One area and four
// bounds go in per triangle, so triangle t owns areas[t] and triBounds[4t] to triBounds[4t + 3].
void AddTriangle(BakeGeometry& g, int a, int b, int c, unsigned char area) {
  g.tris.insert(g.tris.end(), {a, b, c});
  g.areas.push_back(area);
  float b4[4] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                 std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (int v : {a, b, c}) {
    const float x = g.verts[v * 3], z = g.verts[v * 3 + 2];
    b4[0] = std::min(b4[0], x), b4[1] = std::min(b4[1], z);
    b4[2] = std::max(b4[2], x), b4[3] = std::max(b4[3], z);
  }
  g.triBounds.insert(g.triBounds.end(), b4, b4 + 4);
}

// Depends on winding: a face seen from below has a negative n.y and fails at slope limits up to 90
// degrees. For a limit of 45 degrees n.y / len must exceed about 0.707. A triangle without area
// has length 0 and is refused before the division.
bool FlatEnough(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float cosSlope) {
  const glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  return len > 0.0f && n.y / len > cosSlope;
}

void AddSoup(const NavBuildInput& input, BakeGeometry& g) {
  // Every vertex is copied, even a non-finite one, so that the input's indices stay valid
  // unchanged. This holds only while g.verts is empty on entry, so the soup has to go in before
  // the boxes.
  for (const auto& v : input.vertices) g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
  const size_t nv = input.vertices.size();
  if (input.indices.size() % 3 != 0)
    log::Warnf("navigation bake: index list length ", input.indices.size(),
               " is not a multiple of 3; the last ", input.indices.size() % 3, " are ignored");
  const float cosSlope = std::cos(input.agent.maxSlopeDegrees / 180.0f * RC_PI);
  // Stops at the last whole triangle: with 7 indices it reads those at 0 and 3 and leaves index 6
  // out.
  for (size_t t = 0; t + 2 < input.indices.size(); t += 3) {
    const std::uint32_t i0 = input.indices[t], i1 = input.indices[t + 1], i2 = input.indices[t + 2];
    if (i0 >= nv || i1 >= nv || i2 >= nv) {
      log::Warnf("navigation bake: triangle ", t / 3, " has a vertex index past the ", nv,
                 " vertices; skipped");
      continue;
    }
    const glm::vec3 &a = input.vertices[i0], &b = input.vertices[i1], &c = input.vertices[i2];
    if (!Finite(a) || !Finite(b) || !Finite(c)) {
      log::Warnf("navigation bake: triangle ", t / 3, " has a non-finite vertex; skipped");
      continue;
    }
    const bool walkable = FlatEnough(a, b, c, cosSlope);
    // Steep triangles are still added, with the null area, so they remain in the geometry as
    // obstacles rather than leaving a gap.
    AddTriangle(g, int(i0), int(i1), int(i2), walkable ? RC_WALKABLE_AREA : RC_NULL_AREA);
  }
}

// Box faces are rasterised so that erosion keeps agents a radius away from them; they
// are never walkable themselves, except the upward faces of a box with a walkable top.
void AddBox(const NavObstacleBox& box, float cosSlope, bool withBottom, BakeGeometry& g) {
  // Corner quads wound so that (b - a) x (c - a) points out of the box.
  static const int kFaces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1},
                                   {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
  const std::vector<glm::vec3> corners = BoxCorners(box);
  const int base = g.VertexCount();
  for (const auto& c : corners) g.verts.insert(g.verts.end(), {c.x, c.y, c.z});
  for (const auto& f : kFaces) {
    // The first face is the bottom one, recognised by its address in the table.
    if (&f == &kFaces[0] && !withBottom) continue;
    const int tris[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
    for (const auto& t : tris) {
      // Tests every face, not just the local top, so a tilted box can offer any side that ends up
      // facing upward within the slope limit.
      const bool walkable =
          box.walkableTop && FlatEnough(corners[t[0]], corners[t[1]], corners[t[2]], cosSlope);
      AddTriangle(g, base + t[0], base + t[1], base + t[2],
                  walkable ? RC_WALKABLE_AREA : RC_NULL_AREA);
    }
  }

  ObstacleVolume vol;
  vol.keepTop = box.walkableTop;
  vol.center = box.center;
  vol.halfExtents = box.halfExtents;
  vol.rotation = box.rotation;
  vol.axisAligned = IsAxisAligned(box.rotation);
  // Separate from axisAligned: a box laid on its side by a quarter turn about x is axis-aligned
  // but not upright.
  vol.upright = glm::length(box.rotation * glm::vec3(0, 1, 0) - glm::vec3(0, 1, 0)) < 1e-4f;
  for (int k = 0; k < 3; ++k) {
    vol.bmin[k] = std::numeric_limits<float>::max();
    vol.bmax[k] = std::numeric_limits<float>::lowest();
  }
  for (const auto& c : corners)
    for (int k = 0; k < 3; ++k) {
      vol.bmin[k] = std::min(vol.bmin[k], c[k]);
      vol.bmax[k] = std::max(vol.bmax[k], c[k]);
    }
  // Needs the bounds from the loop above, since each footprint corner is stored at the box's
  // lowest height. The hull's second coordinate is the world z.
  if (!vol.axisAligned)
    for (const auto& p : FootprintHull(corners))
      vol.hull.insert(vol.hull.end(), {p.x, vol.bmin[1], p.y});
  g.obstacles.push_back(std::move(vol));
}

}  // namespace

// The order of the corners is fixed: the face table in AddBox indexes them, with 0 to 3 at local
// -y and 4 to 7 above them in the same order.
std::vector<glm::vec3> BoxCorners(const NavObstacleBox& box) {
  const glm::vec3 h = box.halfExtents;
  const glm::vec3 local[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z},
                              {-h.x, -h.y, h.z},  {-h.x, h.y, -h.z}, {h.x, h.y, -h.z},
                              {h.x, h.y, h.z},    {-h.x, h.y, h.z}};
  std::vector<glm::vec3> out;
  for (const auto& l : local) out.push_back(box.center + box.rotation * l);
  return out;
}

BakeGeometry PrepareBakeGeometry(const NavBuildInput& input) {
  BakeGeometry g;
  AddSoup(input, g);
  const float cosSlope = std::cos(input.agent.maxSlopeDegrees / 180.0f * RC_PI);
  std::vector<NavObstacleBox> boxes;
  // Runs parallel to boxes, not to input.obstacles, because skipped boxes enter neither list.
  std::vector<float> lowest;  // each box's lowest corner
  for (size_t i = 0; i < input.obstacles.size(); ++i) {
    const auto& box = input.obstacles[i];
    const glm::vec3 h = box.halfExtents;
    const glm::quat& q = box.rotation;
    if (!Finite(box.center) || !Finite(h) || !(h.x > 0 && h.y > 0 && h.z > 0) ||
        !std::isfinite(q.w + q.x + q.y + q.z) || glm::length(q) < 1e-3f) {
      log::Warnf("navigation bake: obstacle box ", i,
                 " has a non-positive or non-finite size, centre or rotation; skipped");
      continue;
    }
    boxes.push_back(box);
    // Scales the rotation to unit length, which the rotation maths here relies on; the length
    // check above keeps this from dividing by nearly zero.
    boxes.back().rotation = glm::normalize(q);
    float low = std::numeric_limits<float>::max();
    for (const auto& c : BoxCorners(boxes.back())) low = std::min(low, c.y);
    lowest.push_back(low);
  }
  // A solid's bottom face is a ceiling over whatever stands below it; under the level's
  // lowest solid (a ground slab) nothing does, and leaving it out halves the voxels there.
  float soupLow = std::numeric_limits<float>::max();
  // Goes through the triangles' indices, so vertices that only skipped triangles use cannot
  // distort the minimum.
  for (int v : g.tris) soupLow = std::min(soupLow, g.verts[v * 3 + 1]);
  float levelLow = soupLow;
  for (float l : lowest) levelLow = std::min(levelLow, l);
  for (size_t i = 0; i < boxes.size(); ++i) {
    // With the level's lowest point at -1, a walkable slab reaching down to -1 loses its bottom,
    // while a platform whose lowest corner is at 2 keeps it. Boxes without a walkable top always
    // keep theirs.
    const bool withBottom = !boxes[i].walkableTop || levelLow < lowest[i] - 1e-3f;
    AddBox(boxes[i], cosSlope, withBottom, g);
  }
  // Returning here leaves the bounds at zero instead of inverted extremes; BakeNavMesh tests the
  // same count before it uses them.
  if (g.TriangleCount() == 0) return g;
  // Bounds over the triangles only: skipped triangles may hold non-finite vertices.
  for (int k = 0; k < 3; ++k) {
    g.bmin[k] = std::numeric_limits<float>::max();
    g.bmax[k] = std::numeric_limits<float>::lowest();
  }
  for (int v : g.tris)
    for (int k = 0; k < 3; ++k) {
      g.bmin[k] = std::min(g.bmin[k], g.verts[v * 3 + k]);
      g.bmax[k] = std::max(g.bmax[k], g.verts[v * 3 + k]);
    }
  return g;
}

}  // namespace rl::nav
