/*
 * Answers the questions that task triggers share, looking up the current sound controller and
 * canvas on each call, so that a missing one gives silence or false.
 */
#include "tasks/task_checks.h"

#include "flow/current_sounds.h"
#include "flow/sound_controller.h"
#include "platform/game_object.h"
#include "platform/physics_components.h"
#include "platform/ui.h"
#include "tasks/current_helping_hand.h"
#include "tasks/ui_helping_hand.h"

namespace rl::task_checks {

bool IsPlayer(const Collider& other) {
  Transform* root = other.transform() ? other.transform()->root() : nullptr;
  return root && root->gameObject()->HasTag("Player");
}

void VipVoice(int index) {
  if (Sound_Controller* sounds = CurrentSounds()) sounds->play_VIP_voice(index);
}

bool LoaderAtMark() {
  constexpr float kCompleteAt = 0.9f;
  UI_helpingHand* hand = CurrentHelpingHand();
  // A full main loader can empty itself within one update, so 1.0 may never be read here; the fill
  // is caught from 0.9 up.
  return hand && hand->helping_Loader && hand->mainFill() >= kCompleteAt;
}

}  // namespace rl::task_checks
