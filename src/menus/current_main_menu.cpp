/*
 * Reads the main menu reference from the game controller on each call.
 */
#include "menus/current_main_menu.h"

#include "core/game_controller.h"
#include "menus/main_menu_ui.h"

namespace rl {

MainMenuUI* CurrentMainMenu() { return Game_Controller::Instance()->ref_MainMenuUI.get(); }

}  // namespace rl
