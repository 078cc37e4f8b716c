#pragma once
// The wallet of the current scene (stored in Game_Controller::ref_Store_Inventory), for code that
// needs it without the game controller's header.

namespace rl {

class Store_Inventroy;

/// The wallet (the store's inventory) of the current scene, or null.
Store_Inventroy* CurrentWallet();

}  // namespace rl
