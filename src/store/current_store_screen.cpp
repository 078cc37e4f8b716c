/*
 * Looks up the screen that Store_ScreenUI::OnEnable registers with the game controller.
 */
#include "store/current_store_screen.h"

#include "core/game_controller.h"
#include "store/store_screen_ui.h"

namespace rl {

Store_ScreenUI* CurrentStoreScreen() {
  return Game_Controller::Instance()->ref_Store_ScreenUI.get();
}

}  // namespace rl
