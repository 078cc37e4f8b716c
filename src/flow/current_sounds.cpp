/*
 * Reads the reference on each call, so a newly registered controller is picked up at once.
 */
#include "flow/current_sounds.h"

#include "core/game_controller.h"
#include "flow/sound_controller.h"

namespace rl {

Sound_Controller* CurrentSounds() { return Game_Controller::Instance()->ref_soundController.get(); }

}  // namespace rl
