#pragma once
// Builds a level's world from its environment and variation: ground, cover, buildings, props,
// boundaries and weather, laid out from the level's seed. Every solid is drawn and collides,
// and the world's root bakes its own navigation mesh the first time it is shown.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace rl {

class GameObject;
struct LevelData;

/// Ground half-size of an environment (its square spans -half..half on x and z).
float WorldHalfSize(const std::string& environment);

/// The world of `level`, hidden, under a new root object named `name`. Nothing solid is put
/// within a few metres of `keepClear` (the player's start and the enemies' placements).
GameObject* BuildLevelWorld(const LevelData& level, const std::string& name,
                            const std::vector<glm::vec2>& keepClear);

}  // namespace rl
