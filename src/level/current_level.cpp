/*
 * Looks the level controller up afresh on each call, caching nothing.
 */
#include "level/current_level.h"

#include "core/game_controller.h"
#include "level/scene_controller.h"

namespace rl {

Scene_Controller* CurrentLevel() { return Game_Controller::Instance()->ref_Scene_Controller.get(); }

}  // namespace rl
