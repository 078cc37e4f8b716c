#pragma once
// The main menu of the current scene (stored in Game_Controller::ref_MainMenuUI), for code that
// needs it without the game controller's header.

namespace rl {

class MainMenuUI;

/// The main menu of the current scene, or null.
MainMenuUI* CurrentMainMenu();

}  // namespace rl
