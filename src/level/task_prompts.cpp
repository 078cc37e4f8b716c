/*
 * Casts the task canvas registered with the game controller to its prompt interface, giving null
 * when the object does not implement it.
 */
#include "level/task_prompts.h"

#include "core/game_controller.h"

namespace rl {

TaskPromptView* CurrentTaskPrompts() {
  return dynamic_cast<TaskPromptView*>(Game_Controller::Instance()->ref_UIHelpingHand.object());
}

}  // namespace rl
