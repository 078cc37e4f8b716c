#pragma once
// The gameplay scene "GameePlay": every mission and level as data, the selected level's world
// and enemies, the player with the kit, the interface, the sound controller and the settings.
#include <string>

namespace rl {

inline constexpr const char* kGameplayScene = "GameePlay";
inline constexpr const char* kMenuScene2 = "Main_MenuS2";

/// Builds the gameplay scene for the game controller's selected mission and level.
void BuildGameplayScene();

}  // namespace rl
