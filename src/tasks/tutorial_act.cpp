/*
 * Plays the failure scene as a chain of delayed calls: five seconds after start_FailVideo the
 * blood and the attack clips start, and two seconds later, seven in all, the level is failed.
 * Start has to run first, because it stores this object in the game controller.
 */
#include "tasks/tutorial_act.h"

#include "core/game_controller.h"
#include "core/late_fields.h"
#include "level/current_level_flow.h"
#include "level/flow_controller.h"
#include "platform/animation.h"
#include "platform/log.h"

namespace rl {

void Tutorial_Act::Start() { Game_Controller::Instance()->ref_gameFailedVideo = this; }

void Tutorial_Act::start_FailVideo() { Invoke("start_killing", 5.0); }

void Tutorial_Act::start_killing() {
  if (GameObject* blood = ref_blood.get()) blood->SetActive(true);
  for (const auto& anim : ref_anims)
    if (Animation* a = anim.get()) a->Play("attack");
  // The method is named by string, so renaming callGameOver means changing this text as well.
  Invoke("callGameOver", 2.0);
}

void Tutorial_Act::callGameOver() {
  if (UIController* flow = CurrentLevelFlow())
    flow->GameFailed();
  else
    log::Warnf("Tutorial_Act '", name(), "': no flow controller to report the failure to");
}

void Tutorial_Act::Describe(TypeBuilder<Tutorial_Act>& t) {
  t.Field("ref_blood", &Tutorial_Act::ref_blood)
      .Field("ref_anims", &Tutorial_Act::ref_anims)
      .Op("start_FailVideo", &Tutorial_Act::start_FailVideo)
      .Op("start_killing", &Tutorial_Act::start_killing)
      .Op("callGameOver", &Tutorial_Act::callGameOver);
}

RL_REGISTER(Tutorial_Act);
// The constant exists for its initialiser, which describes the field during static initialisation,
// where Tutorial_Act is a complete type.
static const bool kFailedVideoFieldDescribed =
    DescribeLateField("ref_gameFailedVideo", &Game_Controller::ref_gameFailedVideo);

}  // namespace rl
