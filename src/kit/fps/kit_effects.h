#pragma once
// Short-lived looks of the kit's weapons: tracers, hit sparks, the muzzle glow, the blast.
// Each is a small glowing mesh that removes itself after a fraction of a second of game time.
#include <glm/vec3.hpp>

namespace rl::kit {

/// A thin bright streak from the muzzle to where the shot ended.
void SpawnTracer(const glm::vec3& from, const glm::vec3& to);
/// A spark where a shot struck, nudged off the surface along its normal.
void SpawnSpark(const glm::vec3& point, const glm::vec3& normal);
/// A flash in front of the barrel, for a weapon with no muzzle-flash object of its own.
void SpawnMuzzleGlow(const glm::vec3& point);
/// The fireball of an explosion of the given radius.
void SpawnBlast(const glm::vec3& point, float radius);

}  // namespace rl::kit
