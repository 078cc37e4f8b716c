#pragma once
// The task prompts and loaders on the in-game canvas of the current scene (stored in
// Game_Controller::ref_UIHelpingHand), for code that needs it without the game controller's header.

namespace rl {

class UI_helpingHand;

/// The task prompts and loaders on the in-game canvas of the current scene, or null.
UI_helpingHand* CurrentHelpingHand();

}  // namespace rl
