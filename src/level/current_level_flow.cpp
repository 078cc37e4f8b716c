/*
 * Looks the flow up afresh on each call, caching nothing.
 */
#include "level/current_level_flow.h"

#include "core/game_controller.h"
#include "level/flow_controller.h"

namespace rl {

UIController* CurrentLevelFlow() { return Game_Controller::Instance()->ref_UIController.get(); }

}  // namespace rl
