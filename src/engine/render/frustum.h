#pragma once
// View-frustum tests for culling instances before they are batched.
#include <array>

#include <glm/glm.hpp>

namespace rl {

/// An axis-aligned box by centre and half extents.
struct Aabb {
  glm::vec3 center{0.0f};
  glm::vec3 half_extents{0.0f};
};

/// The box that holds a local box after a (possibly rotating, scaling) transform.
Aabb TransformAabb(const Aabb& local, const glm::mat4& world);

/// Six inward-facing planes (xyz normal, w offset) of a clip-space volume.
class Frustum {
 public:
  /// Planes of the volume that `view_projection` maps into GL's clip cube.
  static Frustum FromViewProjection(const glm::mat4& view_projection);
  /// True when the box may be visible (conservative: never drops a visible box).
  bool Intersects(const Aabb& box) const;

 private:
  std::array<glm::vec4, 6> planes_{};
};

}  // namespace rl
