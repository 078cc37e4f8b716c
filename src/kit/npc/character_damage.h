#pragma once
// The health of a kit-controlled NPC (the companion soldier): hit by enemy shots and
// projectiles, by the kit's explosions; at 0 it drops out of the fight.
#include <glm/vec3.hpp>

#include "platform/component.h"

namespace rl {

class Transform;

class CharacterDamage : public Component {
  RL_COMPONENT(CharacterDamage)
 public:
  float hitPoints = 100.0f;
  /// Set at 0 hit points.
  bool dead = false;
  /// Seconds the body stays after death before it is removed; 0 or less keeps it.
  float removeBodyDelay = 0.0f;

  /// Takes `damage` (nothing once dead). The attack direction, attacker position and attacker
  /// may be unset; isPlayer and isExplosion say where the blow came from.
  void ApplyDamage(float damage, const glm::vec3& attackDir, const glm::vec3& attackerPos,
                   Transform* attacker, bool isPlayer, bool isExplosion);
  /// Number of blows that took hit points.
  int hitsTaken() const { return hits_; }

  static void Describe(TypeBuilder<CharacterDamage>& t);

 private:
  void Die();
  void ApplyDamageOp(float damage) { ApplyDamage(damage, {}, {}, nullptr, false, false); }
  int hits_ = 0;
};

}  // namespace rl
