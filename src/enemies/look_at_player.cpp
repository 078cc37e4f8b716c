/*
 * Runs on trigger callbacks: entering and leaving switch the prompt, and staying checks the
 * loader's fill until the run starts. `canRun` links the callbacks to Update: OnTriggerStay sets
 * it, and from then on Update steers the agent.
 */
#include "enemies/look_at_player.h"

#include "level/task_prompts.h"
#include "platform/animation.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/rendering.h"

namespace rl {

void LookAtPlayer::ShowPrompt(bool on) const {
  if (TaskPromptView* prompts = CurrentTaskPrompts()) prompts->ShowHelpPrompt(on);
}

void LookAtPlayer::OnTriggerEnter(Collider& other) {
  if (other.transform()->root()->gameObject()->HasTag("Player")) ShowPrompt(true);
}

void LookAtPlayer::OnTriggerStay(Collider& other) {
  // Goes by the name of the collider's own object, whereas entering goes by the tag of its root.
  if (canRun || other.gameObject()->name() != "Player_Controller") return;
  TaskPromptView* prompts = CurrentTaskPrompts();
  if (!prompts || prompts->mainFill() < kRunFill) return;
  canRun = true;
  if (Animator* anim = ref_anim.get()) anim->SetTrigger("canRun");
  if (MeshRenderer* mesh = gameObject()->GetComponent<MeshRenderer>()) mesh->set_enabled(false);
  // Removes the whole hierarchy, not just this zone; the delay leaves the agent time to run.
  GameObject::Destroy(transform()->root()->gameObject(), destroyTime);
}

void LookAtPlayer::OnTriggerExit(Collider& /*other*/) { ShowPrompt(false); }

void LookAtPlayer::Update() {
  if (!canRun) return;
  NavMeshAgent* agent = ref_agent.get();
  GameObject* destination = ref_fakeDest.get();
  // Set anew each frame, so a destination that moves is followed.
  if (agent && destination) agent->SetDestination(destination->transform()->position());
}

void LookAtPlayer::Describe(TypeBuilder<LookAtPlayer>& t) {
  t.Field("ref_anim", &LookAtPlayer::ref_anim)
      .Field("ref_agent", &LookAtPlayer::ref_agent)
      .Field("canRun", &LookAtPlayer::canRun)
      .Field("ref_fakeDest", &LookAtPlayer::ref_fakeDest)
      .Field("destroyTime", &LookAtPlayer::destroyTime);
}

RL_REGISTER(LookAtPlayer);

}  // namespace rl
