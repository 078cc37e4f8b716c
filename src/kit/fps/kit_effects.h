#pragma once
// The looks of the kit's weapons: tracers, impacts by surface, muzzle flashes and blasts, all
// drawn from the pooled effects (nothing is created per shot), and the camera shake of a blast.
#include <glm/vec3.hpp>

#include "platform/effects.h"

namespace rl {
class GameObject;
}

namespace rl::kit {

/// How strongly the fight's muzzle flashes are drawn: 1 as designed; the game lowers it for a
/// player who asked for fewer flashes, and the flashes and their light shrink and dim with it.
void SetFlashStrength(float strength);
float FlashStrength();

/// A thin bright streak from the muzzle to where the shot ended.
void SpawnTracer(const glm::vec3& from, const glm::vec3& to);
/// The impact where a shot struck `object`, its look chosen by what the object is.
void SpawnImpact(const glm::vec3& point, const glm::vec3& normal, const GameObject* object);
/// What kind of surface an object shows a shot (its look's colour and shine; NPC zones bleed).
SurfaceKind SurfaceOf(const GameObject* object);
/// The light of the player's muzzle flash, for a weapon with no muzzle-flash object of its own
/// (the flash itself is drawn with the weapon in view).
void SpawnMuzzleGlow(const glm::vec3& point, const glm::vec3& direction);
/// The blast of an explosion of the given radius, and its shock on the players' cameras.
void SpawnBlast(const glm::vec3& point, float radius);

}  // namespace rl::kit
