#pragma once
// The names of the scenes the game's code loads by name.
namespace rl::scene_names {

/// The splash between the first scene and the menu.
inline constexpr const char* kSplash = "Splash";
/// The menu scene the splash opens.
inline constexpr const char* kMainMenuS = "Main_MenuS";
/// The menu scene the level's "Home" and "Next" open.
inline constexpr const char* kMainMenuS2 = "Main_MenuS2";
/// Every mission and level.
inline constexpr const char* kGameePlay = "GameePlay";

}  // namespace rl::scene_names
