#pragma once
// The kit's registry of the level's figures of the current scene (stored in
// Game_Controller::ref_NPCRegistry), for code that needs it without the game controller's header.

namespace rl {

class NPCRegistry;

/// The kit's registry of the level's figures of the current scene, or null.
NPCRegistry* CurrentNPCRegistry();

}  // namespace rl
