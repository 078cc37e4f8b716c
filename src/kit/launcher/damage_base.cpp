/*
 * Tells the firing object's own parts from other objects by walking up the parents, and leaves a
 * timed effect at the projectile's place.
 */
#include "kit/launcher/damage_base.h"

namespace rl {

bool DamageBase::IsOwnerPart(const GameObject& other) const {
  const GameObject* owner = Owner.get();
  // With no owner set, or one already gone, nothing counts as its part.
  if (!owner) return false;
  for (const Transform* t = other.transform(); t; t = t->parent())
    if (t->gameObject() == owner) return true;
  return false;
}

GameObject* DamageBase::SpawnEffect() const {
  if (!Effect) return nullptr;
  GameObject* fx = Effect(transform()->position(), transform()->rotation());
  if (fx) GameObject::Destroy(fx, LifeTimeEffect);
  return fx;
}

void DamageBase::Describe(TypeBuilder<DamageBase>& t) {
  t.Field("LifeTimeEffect", &DamageBase::LifeTimeEffect).Field("Owner", &DamageBase::Owner);
}

RL_REGISTER(DamageBase);

}  // namespace rl
