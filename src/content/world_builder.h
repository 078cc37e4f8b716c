#pragma once
// Builds a level's world from its environment and variation: terrain, cover, buildings, props,
// boundaries and weather, laid out from the level's seed. The environment decides the shapes
// (open land, a cave, a military base, an industrial yard), the variation the materials, light
// and weather (snowy, rain with green, desert storm, windy rocky). Every solid is drawn and
// collides, the ground the player walks on collides as drawn, and the world's root bakes its
// own navigation mesh from the same meshes the first time it is shown.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace rl {

class GameObject;
struct LevelData;

/// Ground half-size of an environment (its square spans -half..half on x and z).
float WorldHalfSize(const std::string& environment);

/// The world of `level`, hidden, under a new root object named `name`. Nothing solid is put
/// within a few metres of `keepClear` (the player's start and the enemies' placements), and the
/// ground is level there; cover is placed beside those places, turned towards the player.
GameObject* BuildLevelWorld(const LevelData& level, const std::string& name,
                            const std::vector<glm::vec2>& keepClear);

/// The scene-wide look of a level's variation (and environment): sky, fog, ambient light,
/// the sun's shadow map; and the sun itself (its direction, colour and strength) when given.
void ApplyWorldLook(const LevelData& level, GameObject* sun);

}  // namespace rl
