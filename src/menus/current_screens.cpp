/*
 * Reads the screen switcher reference from the game controller on each call.
 */
#include "menus/current_screens.h"

#include "core/game_controller.h"
#include "menus/ui_screens.h"

namespace rl {

UIScreens* CurrentScreens() { return Game_Controller::Instance()->ref_UIScreens.get(); }

}  // namespace rl
