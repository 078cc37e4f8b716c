/*
 * Turns a stored hit into a ragdoll and a timed push: enable_Ragdol_Effect opens the push window,
 * and Update delivers the force until impactEndTime. That time starts at 0, so no force is added
 * before the first hit.
 */
#include "enemies/stair_dismount.h"

#include "enemies/ragdoll_helper.h"
#include "enemies/ragdoll_part_script.h"
#include "platform/time.h"

namespace rl {

void StairDismount::Start() {
  for (Rigidbody* body : gameObject()->GetComponentsInChildren<Rigidbody>(true)) {
    GameObject* limb = body->gameObject();
    auto* part = limb->GetComponent<RagdollPartScript>();
    // An existing part is reused, so running Start again adds no second one.
    if (!part) part = limb->AddComponent<RagdollPartScript>();
    part->mainScript = this;
  }
}

void StairDismount::Update() {
  if (Time::time() >= impactEndTime) return;
  if (Rigidbody* body = impactTarget.get()) body->AddForce(impact, ForceMode::Impulse);
}

void StairDismount::set_Ragdol_Params(const RaycastHit& hit, glm::vec3 direction) {
  _hit = hit;
  _direction = direction;
}

void StairDismount::enable_Ragdol_Effect() {
  Rigidbody* body = _hit.rigidbody.get();
  if (!body) return;
  RagdollHelper* helper = gameObject()->GetComponent<RagdollHelper>();
  if (!helper) helper = gameObject()->GetComponentInChildren<RagdollHelper>();
  // set_ragdolled ignores this unless the figure is in its animated state, but the push window
  // below opens afresh either way, even when no helper was found.
  if (helper) helper->set_ragdolled(true);
  impactTarget = body;
  impactEndTime = static_cast<float>(Time::time()) + kImpactSeconds;
}

void StairDismount::Describe(TypeBuilder<StairDismount>& t) {
  using S = StairDismount;
  t.Field("score", &S::score)
      .Field("scoreTextTemplate", &S::scoreTextTemplate)
      .Field("impactEndTime", &S::impactEndTime)
      .Field("impactTarget", &S::impactTarget)
      .Field("impact", &S::impact)
      .Field("_direction", &S::_direction)
      .Op("enable_Ragdol_Effect", &S::enable_Ragdol_Effect);
}

RL_REGISTER(StairDismount);

}  // namespace rl
