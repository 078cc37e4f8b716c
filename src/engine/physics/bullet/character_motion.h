#pragma once
// The character controller's move rule, free of any physics library: it sees the world only
// through a capsule sweep. A move is three passes: up by the step offset (and any upward
// part of the move), sideways with sliding, then down again (plus any downward part).
#include <optional>

#include <glm/vec3.hpp>

#include "platform/physics.h"

namespace rl::physics {

/// Where a swept capsule first touches a solid surface.
struct SweepContact {
  float distance = 0.0f;   ///< along the sweep, from its start
  glm::vec3 normal{0.0f};  ///< unit, out of the surface towards the capsule
  glm::vec3 point{0.0f};   ///< the touching point in the world
};

/// The world as the move rule sees it.
class CapsuleSweeper {
 public:
  virtual ~CapsuleSweeper() = default;
  /// The first surface the upright capsule meets moving its centre from `from` to `to`,
  /// ignoring surfaces it is moving away from.
  virtual std::optional<SweepContact> Sweep(const glm::vec3& from, const glm::vec3& to) const = 0;
  /// The unit normal of the first solid surface a thin ray meets from `from` to `to`.
  virtual std::optional<glm::vec3> SurfaceNormal(const glm::vec3& from,
                                                 const glm::vec3& to) const = 0;
};

struct CapsuleMotionParams {
  float halfHeight = 0.9f;  ///< centre to the bottom of the capsule
  float stepOffset = 0.35f;
  float minGroundNormalY = 0.7071f;  ///< cosine of the slope limit
  float skin = 0.02f;
  float radius = 0.4f;
};

struct CapsuleMotionResult {
  glm::vec3 position{0.0f};
  CharacterCollisionFlags flags = kCharacterCollidedNone;
};

/// Moves the capsule centre from start by displacement. Steps up ledges only when it stood on
/// ground before the move (wasGrounded), so a character cannot climb walls in mid-air. A move
/// tried with the step is kept only when it ends on ground no higher than the step offset above
/// the feet; otherwise the move is made again without stepping, so a ledge too tall to climb
/// blocks like a wall. The rounded bottom resting on the edge of walkable ground stands on it.
CapsuleMotionResult MoveCapsule(const CapsuleSweeper& sweeper, const CapsuleMotionParams& params,
                                const glm::vec3& start, const glm::vec3& displacement,
                                bool wasGrounded);

}  // namespace rl::physics
