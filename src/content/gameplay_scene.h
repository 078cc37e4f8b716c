#pragma once
// The gameplay scene "GameePlay": every mission and level as data, the selected level's world
// and enemies, the player with the kit, the interface, the sound controller and the settings.
#include <string>

namespace rl {

inline constexpr const char* kGameplayScene = "GameePlay";
inline constexpr const char* kMenuScene2 = "Main_MenuS2";

struct LevelCatalogue;

/// Builds the gameplay scene for the game controller's selected mission and level.
void BuildGameplayScene();
/// The same from another catalogue than the game's (a test level); the catalogue is read
/// only while the scene is built.
void BuildGameplaySceneFrom(const LevelCatalogue& levels);

}  // namespace rl
