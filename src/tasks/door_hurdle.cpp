/*
 * Drives the barred door from its trigger volume. Arrival shows the prompt and places the
 * bomb-planting figure, staying inside polls the loader, and once the mark is reached OpenDoor
 * finishes the job and removes this object. Two flags keep the order: can_call holds back repeated
 * arrivals until something leaves, and canRun lets the planting happen once.
 */
#include "tasks/door_hurdle.h"

#include "level/current_level.h"
#include "level/scene_controller.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics_components.h"
#include "platform/ui.h"
#include "tasks/current_helping_hand.h"
#include "tasks/task_checks.h"
#include "tasks/ui_helping_hand.h"

namespace rl {

namespace {

void ShowImage(const Ref<ui::Image>& image, bool on) {
  if (ui::Image* i = image.get()) i->gameObject()->SetActive(on);
}

}  // namespace

void Door_hurdle::OnTriggerEnter(Collider& other) {
  if (!task_checks::IsPlayer(other) || !can_call) return;
  task_checks::VipVoice(0);
  if (UI_helpingHand* hand = CurrentHelpingHand()) ShowImage(hand->Bomber_helpingHand, true);
  Scene_Controller* level = CurrentLevel();
  GameObject* planter = level ? level->ref_bomb_Diffuser.get() : nullptr;
  GameObject* spot = ref_bomberTransform.get();
  // Without the figure or its spot only the placing is skipped; the prompt is already up and the
  // door can still be opened.
  if (planter && spot) {
    planter->transform()->set_position(spot->transform()->position());
    planter->transform()->set_eulerAngles(spot->transform()->eulerAngles());
  } else {
    log::Warnf("Door_hurdle '", name(), "': no bomb-planting figure or spot to place it at");
  }
  can_call = false;
}

void Door_hurdle::OnTriggerStay(Collider& other) {
  // Runs again and again while the player is inside, so canRun must be set at once or the door
  // would be started repeatedly.
  if (!task_checks::IsPlayer(other) || canRun || !task_checks::LoaderAtMark()) return;
  canRun = true;
  // The hostage prompt, as the game has always done; the bomb prompt is already down.
  if (UI_helpingHand* hand = CurrentHelpingHand()) ShowImage(hand->helpingHand, false);
  // With the volume off, the door stops reacting to arrivals while it opens.
  if (auto* zone = gameObject()->GetComponent<SphereCollider>()) zone->set_enabled(false);
  task_checks::VipVoice(1);
  if (Animator* anim = ref_anim.get()) anim->SetTrigger("canRun");
  StartRoutine(OpenDoor());
}

Routine Door_hurdle::OpenDoor() {
  // Counted in game time from the planting, not from the player's arrival.
  co_await WaitGameSeconds(2.0);
  if (Animator* door = door_anim.get()) door->SetTrigger("openDoor");
  if (UI_helpingHand* hand = CurrentHelpingHand()) {
    if (GameObject* panel = hand->ref_Bomber_helping_LoaderObj.get()) panel->SetActive(false);
    hand->reset_helpingLoader();
  }
  // The delay of 1.0 leaves this object in place a little longer after the door is triggered.
  GameObject::Destroy(gameObject(), 1.0);
}

void Door_hurdle::OnTriggerExit(Collider& /*other*/) {
  // Any collider leaving re-arms the arrival, the player or not.
  can_call = true;
  if (UI_helpingHand* hand = CurrentHelpingHand()) ShowImage(hand->Bomber_helpingHand, false);
}

// A task of None logs nothing.
void Door_hurdle::test() {
  if (selected_Task == TaskType::Hostages) log::Info("Do something...");
  if (selected_Task == TaskType::Time_Bomb) log::Info("Do something..its Time Bomb.");
}

void Door_hurdle::Describe(TypeBuilder<Door_hurdle>& t) {
  t.Field("ref_bomberTransform", &Door_hurdle::ref_bomberTransform)
      .Field("ref_anim", &Door_hurdle::ref_anim)
      .Field("door_anim", &Door_hurdle::door_anim)
      .Field("canRun", &Door_hurdle::canRun)
      .Field("ref_fakeDest", &Door_hurdle::ref_fakeDest)
      .Field("destroyTime", &Door_hurdle::destroyTime)
      .Field("selected_Task", &Door_hurdle::selected_Task)
      .Field("can_call", &Door_hurdle::can_call)
      .Op("test", &Door_hurdle::test);
}

RL_REGISTER(Door_hurdle);

}  // namespace rl
