#pragma once
// The level's flow of the current scene (stored in Game_Controller::ref_UIController), for code
// that needs it without the game controller's header.

namespace rl {

class UIController;

/// The level's flow (pause, complete and failed panels) of the current scene, or null.
UIController* CurrentLevelFlow();

}  // namespace rl
