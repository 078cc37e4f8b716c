#pragma once
// The menu's top bar of the current scene (stored in Game_Controller::ref_TopBarUI), for code that
// needs it without the game controller's header.

namespace rl {

class TopBarUI;

/// The menu's top bar of the current scene, or null.
TopBarUI* CurrentTopBar();

}  // namespace rl
