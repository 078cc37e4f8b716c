#pragma once
// The physics layers the kit gives meaning to.
#include <cstdint>

#include "platform/physics_components.h"

namespace rl {

/// Body-zone colliders of NPCs: the layer on which the kit reports hits to the game.
inline constexpr int kNpcHitLayer = 13;
/// The player's own capsule: shots and the use ray pass through it.
inline constexpr int kPlayerLayer = 8;
/// Thrown grenades and other kit projectiles: they do not collide with the player.
inline constexpr int kProjectileLayer = 9;

/// The mask with one layer's bit.
constexpr std::uint32_t LayerBit(int layer) { return 1u << layer; }
/// Every layer a kit shot can hit: all but the player's own, the projectiles' and the one
/// ray casts ignore.
inline constexpr std::uint32_t kShotMask =
    ~(LayerBit(kPlayerLayer) | LayerBit(kProjectileLayer) | LayerBit(kIgnoreRaycastLayer));

}  // namespace rl
