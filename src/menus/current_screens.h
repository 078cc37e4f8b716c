#pragma once
// The menu's screen switcher of the current scene (stored in Game_Controller::ref_UIScreens), for
// code that needs it without the game controller's header.

namespace rl {

class UIScreens;

/// The menu's screen switcher of the current scene, or null.
UIScreens* CurrentScreens();

}  // namespace rl
