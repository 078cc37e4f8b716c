/*
 * Looks up the wallet that Store_Inventroy::Start registers with the game controller.
 */
#include "store/current_wallet.h"

#include "core/game_controller.h"
#include "store/store_inventory.h"

namespace rl {

Store_Inventroy* CurrentWallet() { return Game_Controller::Instance()->ref_Store_Inventory.get(); }

}  // namespace rl
