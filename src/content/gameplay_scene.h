#pragma once
// The gameplay scene "GameePlay": every mission and level as data, the selected level's world
// and enemies, the player with the kit, the interface, the sound controller and the settings.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene.h"

namespace rl {

inline constexpr const char* kGameplayScene = "GameePlay";
inline constexpr const char* kMenuScene2 = "Main_MenuS2";

struct LevelCatalogue;

/// The gameplay scene for the game controller's selected mission and level, in the stages of
/// its build: the scene's services and the level's world (terrain, props and cover), the
/// soldiers, the player and companion, the interface, and the level's task.
std::vector<SceneStage> GameplaySceneStages();
/// All the stages at once.
void BuildGameplayScene();
/// The same from another catalogue than the game's (a test level); the catalogue is read
/// only while the scene is built.
void BuildGameplaySceneFrom(const LevelCatalogue& levels);

struct LevelData;
/// Where a level's world keeps clear of solids: the player's start and the opening view's lane
/// from it towards the first wave, the enemies' places, the task's and the extras' places.
std::vector<glm::vec2> LevelKeepClear(const LevelData& level);
/// The middle of the first wave with enemies placed: where the level's action is (none when the
/// level places no enemies).
std::optional<glm::vec2> FirstWaveCentre(const LevelData& level);
/// The way the player faces at the start: towards the first wave's middle, or along +Z when
/// the level places no enemies. Degrees about +Y.
float StartYaw(const LevelData& level);

}  // namespace rl
