#include "enemies/look_at_player.h"

#include "core/game_controller.h"
#include "platform/animation.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "tasks/ui_helping_hand.h"

namespace rl {

namespace {
UI_helpingHand* HelpingHand() { return Game_Controller::Instance()->ref_UIHelpingHand.get(); }
}  // namespace

void LookAtPlayer::ShowPrompt(bool on) const {
  UI_helpingHand* hand = HelpingHand();
  ui::Image* prompt = hand ? hand->helpingHand.get() : nullptr;
  if (prompt) prompt->gameObject()->SetActive(on);
}

void LookAtPlayer::OnTriggerEnter(Collider& other) {
  if (other.transform()->root()->gameObject()->CompareTag("Player")) ShowPrompt(true);
}

void LookAtPlayer::OnTriggerStay(Collider& other) {
  if (canRun || other.gameObject()->name() != "Player_Controller") return;
  UI_helpingHand* hand = HelpingHand();
  ui::Image* loader = hand ? hand->helping_Loader.get() : nullptr;
  if (!loader || loader->fillAmount() < kRunFill) return;
  canRun = true;
  if (Animator* anim = ref_anim.get()) anim->SetTrigger("canRun");
  if (MeshRenderer* mesh = gameObject()->GetComponent<MeshRenderer>()) mesh->set_enabled(false);
  GameObject::Destroy(transform()->root()->gameObject(), destroyTime);
}

void LookAtPlayer::OnTriggerExit(Collider& /*other*/) { ShowPrompt(false); }

void LookAtPlayer::Update() {
  if (!canRun) return;
  NavMeshAgent* agent = ref_agent.get();
  GameObject* destination = ref_fakeDest.get();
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
