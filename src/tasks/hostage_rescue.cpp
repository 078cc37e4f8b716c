/*
 * Runs a hostage that waits in a trigger volume and flees once helped. The player's arrival plays
 * a voice and raises the prompt; while the player stays inside, the shared loader is polled until
 * it reaches its mark. Release then sets canRun, which ends the polling and turns on the steering
 * in Update, and the hierarchy is destroyed after destroyTime.
 */
#include "tasks/hostage_rescue.h"

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/main_camera.h"
#include "platform/rendering.h"
#include "tasks/current_helping_hand.h"
#include "tasks/task_checks.h"
#include "tasks/ui_helping_hand.h"

namespace rl {

namespace {

// The hostage's "help" prompt on the task canvas, when the scene has one.
void ShowPrompt(bool on) {
  if (UI_helpingHand* hand = CurrentHelpingHand()) hand->ShowHelpPrompt(on);
}

}  // namespace

void Special_Task::Update() {
  if (Camera* cam = MainCamera()) transform()->LookAt(cam->transform()->position());
  if (!canRun) return;
  NavMeshAgent* agent = ref_agent.get();
  GameObject* dest = ref_fakeDest.get();
  // Sent again on every update, so the agent follows a destination that moves.
  if (agent && dest) agent->SetDestination(dest->transform()->position());
}

void Special_Task::OnTriggerEnter(Collider& other) {
  // can_call is spent on the first arrival, so a second player collider entering before an exit
  // does not repeat the voice.
  if (!task_checks::IsPlayer(other) || !can_call) return;
  task_checks::VipVoice(0);
  ShowPrompt(true);
  can_call = false;
}

void Special_Task::OnTriggerStay(Collider& other) {
  // Without the canRun test, a loader still at its mark could release the hostage twice.
  if (!task_checks::IsPlayer(other) || canRun || !task_checks::LoaderAtMark()) return;
  Release();
}

void Special_Task::Release() {
  canRun = true;
  ShowPrompt(false);
  if (auto* zone = gameObject()->GetComponent<SphereCollider>()) zone->set_enabled(false);
  task_checks::VipVoice(1);
  if (Animator* anim = ref_anim.get()) anim->SetTrigger("canRun");
  if (auto* mesh = gameObject()->GetComponent<MeshRenderer>()) mesh->set_enabled(false);
  // Destroying from the root takes the parents along; destroyTime has to cover the run, and its
  // default of 0 leaves no time for one.
  GameObject::Destroy(transform()->root()->gameObject(), destroyTime);
}

void Special_Task::OnTriggerExit(Collider& /*other*/) {
  // Any collider leaving re-arms the arrival, the player or not.
  can_call = true;
  ShowPrompt(false);
}

void Special_Task::test() {
  if (selected_Task == TaskType::Hostages) log::Info("Do something...");
  if (selected_Task == TaskType::Time_Bomb) log::Info("Do something..its Time Bomb.");
}

void Special_Task::Describe(TypeBuilder<Special_Task>& t) {
  t.Field("ref_anim", &Special_Task::ref_anim)
      .Field("ref_agent", &Special_Task::ref_agent)
      .Field("canRun", &Special_Task::canRun)
      .Field("ref_fakeDest", &Special_Task::ref_fakeDest)
      .Field("destroyTime", &Special_Task::destroyTime)
      .Field("selected_Task", &Special_Task::selected_Task)
      .Field("can_call", &Special_Task::can_call)
      .Op("test", &Special_Task::test);
}

RL_REGISTER(Special_Task);

}  // namespace rl
