/*
 * Reads the reference from the Game_Controller instance on each call, without caching.
 */
#include "tasks/current_helping_hand.h"

#include "core/game_controller.h"
#include "tasks/ui_helping_hand.h"

namespace rl {

UI_helpingHand* CurrentHelpingHand() {
  return Game_Controller::Instance()->ref_UIHelpingHand.get();
}

}  // namespace rl
