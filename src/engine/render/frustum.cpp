/*
 * Moves local boxes into world space and tests them against the planes of a view-projection
 * matrix, which must therefore start from world space too.
 */
#include "engine/render/frustum.h"

#include <cmath>

namespace rl {

Aabb TransformAabb(const Aabb& local, const glm::mat4& world) {
  Aabb out;
  out.center = glm::vec3(world * glm::vec4(local.center, 1.0f));
  for (int row = 0; row < 3; ++row) {
    float extent = 0.0f;
    // Absolute values make each local axis add its full reach: a cube of half extent 1 turned 45
    // degrees about Y gets 0.707 + 0.707 = 1.414 along x.
    for (int col = 0; col < 3; ++col) extent += std::abs(world[col][row]) * local.half_extents[col];
    out.half_extents[row] = extent;
  }
  return out;
}

Frustum Frustum::FromViewProjection(const glm::mat4& m) {
  // Rows of the matrix combine into the planes -w <= x, y, z <= w (Gribb and Hartmann).
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  Frustum f;
  f.planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (glm::vec4& p : f.planes_) {
    const float len = glm::length(glm::vec3(p));
    if (len > 0.0f) p /= len;
  }
  return f;
}

bool Frustum::Intersects(const Aabb& box) const {
  for (const glm::vec4& p : planes_) {
    const glm::vec3 n(p);
    const float distance = glm::dot(n, box.center) + p.w;
    const float radius = glm::dot(glm::abs(n), box.half_extents);
    // Only a box wholly behind one plane is rejected; one outside near a corner, yet behind no
    // single plane, still passes.
    if (distance < -radius) return false;
  }
  return true;
}

}  // namespace rl
