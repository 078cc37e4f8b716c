/*
 * Keeps an NPC's hit points and takes it out of play when they run out. ApplyDamage counts each
 * effective blow and calls Die once, which ends targeting and firing, lays the body down and may
 * schedule its removal.
 */
#include "kit/npc/character_damage.h"

#include <glm/gtc/quaternion.hpp>

#include "kit/npc/ai.h"
#include "kit/npc/npc_attack.h"
#include "kit/npc/npc_registry.h"
#include "platform/game_object.h"

namespace rl {

void CharacterDamage::ApplyDamage(float damage, const glm::vec3& /*attackDir*/,
                                  const glm::vec3& /*attackerPos*/, Transform* /*attacker*/,
                                  bool /*isPlayer*/, bool /*isExplosion*/) {
  // Blows of zero or less are dropped, so they neither heal nor count. Two blows of 60 against 100
  // points leave -20, which Die sets to 0.
  if (dead || damage <= 0.0f) return;
  hitPoints -= damage;
  ++hits_;
  if (hitPoints <= 0.0f) Die();
}

void CharacterDamage::Die() {
  dead = true;
  hitPoints = 0.0f;
  GameObject* go = gameObject();
  // Out of the fight: no longer a target, no longer firing or choosing targets.
  if (AI* ai = go->GetComponent<AI>()) {
    if (NPCRegistry* registry =
            ai->npcRegistryObj ? ai->npcRegistryObj.get() : NPCRegistry::Current())
      registry->UnregisterNPC(ai);
    ai->StopAllRoutines();
    ai->set_enabled(false);
  }
  if (NPCAttack* attack = go->GetComponent<NPCAttack>()) attack->set_enabled(false);
  go->set_tag("Untagged");
  // The body falls over backwards.
  Transform* t = transform();
  // Multiplying on the right turns the body about its own X axis, whichever way it faces.
  t->set_rotation(t->rotation() * glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
  if (removeBodyDelay > 0.0f) GameObject::Destroy(go, removeBodyDelay);
}

void CharacterDamage::Describe(TypeBuilder<CharacterDamage>& t) {
  t.Field("hitPoints", &CharacterDamage::hitPoints)
      .Field("dead", &CharacterDamage::dead)
      .Field("removeBodyDelay", &CharacterDamage::removeBodyDelay)
      .Op("ApplyDamage", &CharacterDamage::ApplyDamageOp);
}

RL_REGISTER(CharacterDamage);

}  // namespace rl
