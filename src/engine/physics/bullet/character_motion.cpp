#include "engine/physics/bullet/character_motion.h"

#include <algorithm>
#include <array>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace rl::physics {
namespace {

constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-5f;
// Hits at grazing angles would otherwise ask to back off far along the motion to keep the skin.
constexpr float kMinFacing = 0.05f;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// An edge holds the capsule up when it touches the lowest part of the bottom cap: at least this
// fraction of the radius below the cap's centre (further out the capsule slides off).
constexpr float kEdgeCapFraction = 0.25f;
// How far beyond an edge, and how far above and below it, the surface under it is looked for.
constexpr float kEdgeProbeInset = 0.02f;
constexpr float kEdgeProbeHeight = 0.05f;

struct Mover {
  const CapsuleSweeper& sweeper;
  const CapsuleMotionParams& params;
  glm::vec3 pos;
  CharacterCollisionFlags flags = kCharacterCollidedNone;

  struct Rise {
    float travel = 0.0f;
    bool blocked = false;
  };

  Rise MoveUp(float amount) {
    if (amount <= kTiny) return {};
    auto hit = sweeper.Sweep(pos, pos + kUp * amount);
    Rise rise{amount, false};
    if (hit) rise = {std::clamp(hit->distance - params.skin, 0.0f, amount), true};
    pos += kUp * rise.travel;
    return rise;
  }

  // Advances along dir up to len, stopping the skin width short of the surface hit.
  float Advance(const glm::vec3& dir, float len, const SweepContact& hit, const glm::vec3& n) {
    float facing = std::max(-glm::dot(dir, n), kMinFacing);
    float travel = std::clamp(hit.distance - params.skin / facing, 0.0f, len);
    pos += dir * travel;
    return travel;
  }

  // What is left of a move after meeting plane n, kept out of every plane met before.
  static glm::vec3 SlideRest(glm::vec3 rest, const glm::vec3& n,
                             const std::array<glm::vec3, kSlideIterations>& planes, int count) {
    rest -= n * glm::dot(rest, n);
    for (int k = 0; k < count; ++k) {
      if (glm::dot(rest, planes[k]) >= 0.0f) continue;
      glm::vec3 crease = glm::cross(planes[k], n);
      float length = glm::length(crease);
      if (length < 1e-4f) return glm::vec3(0.0f);
      crease /= length;
      rest = crease * glm::dot(rest, crease);
    }
    return rest;
  }

  // The sideways pass. A walkable slope starting no higher than a step above the feet is
  // climbed along its surface; anything else blocks like an upright wall, so a ledge taller
  // than the step offset cannot be climbed by riding up the capsule's rounded bottom.
  void SlideSideways(glm::vec3 move, float feetY) {
    std::array<glm::vec3, kSlideIterations> planes{};
    int count = 0;
    for (int i = 0; i < kSlideIterations; ++i) {
      float len = glm::length(move);
      if (len <= kTiny) return;
      glm::vec3 dir = move / len;
      auto hit = sweeper.Sweep(pos, pos + move);
      if (!hit) {
        pos += move;
        return;
      }
      glm::vec3 n = hit->normal;
      bool ramp = n.y >= params.minGroundNormalY && hit->point.y <= feetY + params.stepOffset;
      if (!ramp) {
        flags |= kCharacterCollidedSides;
        n.y = 0.0f;
        float length = glm::length(n);
        if (length < 1e-3f) {
          Advance(dir, len, *hit, hit->normal);
          return;
        }
        n /= length;
      }
      float travel = Advance(dir, len, *hit, n);
      move = SlideRest(dir * (len - travel), n, planes, count);
      planes[static_cast<std::size_t>(count++)] = n;
    }
  }

  // True when a downward hit holds the capsule up: walkable ground, or the edge of walkable
  // ground under the lower part of the rounded bottom (a ledge top, the lip of a step).
  bool Supports(const SweepContact& hit) const {
    if (hit.normal.y >= params.minGroundNormalY) return true;
    float capCentreY = pos.y - params.halfHeight + params.radius;
    if (hit.point.y > capCentreY - kEdgeCapFraction * params.radius) return false;
    glm::vec3 across(hit.normal.x, 0.0f, hit.normal.z);
    float length = glm::length(across);
    if (length < 1e-4f) return false;
    // Just beyond the edge, away from the capsule, lies the surface the edge belongs to.
    glm::vec3 beyond = hit.point - across / length * kEdgeProbeInset;
    auto surface =
        sweeper.SurfaceNormal(beyond + kUp * kEdgeProbeHeight, beyond - kUp * kEdgeProbeHeight);
    return surface && surface->y >= params.minGroundNormalY;
  }

  // The downward pass: falls by amount (and probes a little further for ground). Ground stops
  // it; steeper surfaces are slid down. Returns the supporting contact when it ends on ground.
  std::optional<SweepContact> MoveDown(float amount) {
    std::array<glm::vec3, kSlideIterations> planes{};
    int count = 0;
    glm::vec3 move = -kUp * amount;
    for (int i = 0; i < kSlideIterations; ++i) {
      float len = glm::length(move);
      glm::vec3 dir = len > kTiny ? move / len : -kUp;
      if (len <= kTiny) len = 0.0f;
      auto hit = sweeper.Sweep(pos, pos + dir * (len + 2.0f * params.skin));
      if (!hit) {
        pos += dir * len;
        return std::nullopt;
      }
      float travel = Advance(dir, len, *hit, hit->normal);
      if (Supports(*hit)) {
        flags |= kCharacterCollidedBelow;
        return hit;
      }
      move = SlideRest(dir * (len - travel), hit->normal, planes, count);
      planes[static_cast<std::size_t>(count++)] = hit->normal;
      if (glm::length(move) <= kTiny) return std::nullopt;
    }
    return std::nullopt;
  }
};

}  // namespace

namespace {

struct Attempt {
  CapsuleMotionResult result;
  std::optional<SweepContact> ground;
};

// One try at the move: up by the rise (and the step, if any), sideways, then down again.
Attempt TryMove(const CapsuleSweeper& sweeper, const CapsuleMotionParams& params,
                const glm::vec3& start, const glm::vec3& displacement, float step) {
  Mover mover{sweeper, params, start};
  glm::vec3 sideways(displacement.x, 0.0f, displacement.z);
  float rise = std::max(displacement.y, 0.0f);
  float fall = std::max(-displacement.y, 0.0f);

  Mover::Rise up = mover.MoveUp(rise + step);
  if (up.blocked && up.travel < rise) mover.flags |= kCharacterCollidedAbove;
  float stepped = std::max(up.travel - rise, 0.0f);
  mover.SlideSideways(sideways, start.y - params.halfHeight);
  std::optional<SweepContact> ground = mover.MoveDown(stepped + fall);
  return {{mover.pos, mover.flags}, ground};
}

}  // namespace

CapsuleMotionResult MoveCapsule(const CapsuleSweeper& sweeper, const CapsuleMotionParams& params,
                                const glm::vec3& start, const glm::vec3& displacement,
                                bool wasGrounded) {
  bool walking = glm::length(glm::vec2(displacement.x, displacement.z)) > kTiny;
  if (wasGrounded && walking && params.stepOffset > 0.0f) {
    Attempt stepped = TryMove(sweeper, params, start, displacement, params.stepOffset);
    float feet = start.y - params.halfHeight + std::max(displacement.y, 0.0f);
    if (stepped.ground && stepped.ground->point.y <= feet + params.stepOffset + params.skin) {
      return stepped.result;
    }
  }
  return TryMove(sweeper, params, start, displacement, 0.0f).result;
}

}  // namespace rl::physics
