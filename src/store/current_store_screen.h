#pragma once
// The store screen of the current scene (stored in Game_Controller::ref_Store_ScreenUI), for code
// that needs it without the game controller's header.

namespace rl {

class Store_ScreenUI;

/// The store screen of the current scene, or null.
Store_ScreenUI* CurrentStoreScreen();

}  // namespace rl
