#pragma once
// The sound controller of the current scene (stored in Game_Controller::ref_soundController), for
// code that needs it without the game controller's header.

namespace rl {

class Sound_Controller;

/// The sound controller of the current scene, or null.
Sound_Controller* CurrentSounds();

}  // namespace rl
