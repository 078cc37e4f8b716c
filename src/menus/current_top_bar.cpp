/*
 * Reads the top bar reference from the game controller on each call.
 */
#include "menus/current_top_bar.h"

#include "core/game_controller.h"
#include "menus/top_bar_ui.h"

namespace rl {

TopBarUI* CurrentTopBar() { return Game_Controller::Instance()->ref_TopBarUI.get(); }

}  // namespace rl
