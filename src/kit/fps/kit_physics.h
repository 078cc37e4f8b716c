#pragma once
// The physics questions the kit asks, in one place: shot rays, blast spheres and the line
// between a blast and what it would reach.
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics_components.h"

namespace rl::kit {

/// What a kit ray struck.
struct ShotHit {
  Collider* collider = nullptr;
  GameObject* object = nullptr;  ///< the collider's own object
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

/// The nearest solid collider along the ray within maxDistance on the mask's layers; trigger
/// volumes never stop a shot. `ignoreRoot`, when set, is a hierarchy the ray passes through
/// (the shooter's own body).
std::optional<ShotHit> CastRay(const glm::vec3& origin, const glm::vec3& direction,
                               float maxDistance, std::uint32_t layerMask,
                               const GameObject* ignoreRoot = nullptr);

/// A solid collider inside a blast sphere, with its world centre.
struct BlastTarget {
  Collider* collider = nullptr;
  GameObject* object = nullptr;
  glm::vec3 centre{0.0f};
};
std::vector<BlastTarget> CollidersInSphere(const glm::vec3& centre, float radius,
                                           std::uint32_t layerMask = LayerMask::kEverything);

/// True when level geometry (a solid collider with no rigid body, not an NPC body zone and not
/// part of the target's own hierarchy) lies between the point and the target.
bool Shielded(const glm::vec3& from, const BlastTarget& target);

/// Pushes the rigid body the hit collider belongs to (if any) at the hit point.
void PushBody(const ShotHit& hit, const glm::vec3& impulse);
/// Pushes a blast target's rigid body (if any) away from the blast.
void PushBody(const BlastTarget& target, const glm::vec3& impulse);

}  // namespace rl::kit
