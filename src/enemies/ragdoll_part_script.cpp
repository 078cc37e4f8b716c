/*
 * Keeps the speed of the latest collision with an object under a different topmost transform, so
 * limbs of one figure knocking together leave the value unchanged.
 */
#include "enemies/ragdoll_part_script.h"

#include <glm/geometric.hpp>

#include "enemies/stair_dismount.h"

namespace rl {

void RagdollPartScript::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject();
  if (!other || other->transform()->root() == transform()->root()) return;
  lastImpactSpeed_ = glm::length(collision.relativeVelocity);
}

void RagdollPartScript::Describe(TypeBuilder<RagdollPartScript>& t) {
  t.Field("mainScript", &RagdollPartScript::mainScript);
}

RL_REGISTER(RagdollPartScript);

}  // namespace rl
