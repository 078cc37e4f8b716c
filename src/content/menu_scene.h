#pragma once
// The menu scene "Main_MenuS2": the screens (main menu 0, missions 1, levels 2, store 3, weapons
// 4, more games 5, language 6), the top bar over them, the dialogs and the loading panel that
// starts the chosen level.
namespace rl {

/// Builds the menu scene.
void BuildMenuScene();

}  // namespace rl
