#pragma once
// The level controller of the current scene (stored in Game_Controller::ref_Scene_Controller),
// for code that needs it without the game controller's header.

namespace rl {

class Scene_Controller;

/// The level controller of the current scene, or null.
Scene_Controller* CurrentLevel();

}  // namespace rl
