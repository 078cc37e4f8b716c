#pragma once
// Where the kit's hits on NPC body zones reach the game: fills the kit's four hit slots
// (weapon rays, arrows, explosions, kit NPC shots) with the zone rules of Enemy_Body, and its
// strike slot with the soldier's flinch. One per gameplay scene, next to the kit bridge; the
// slots empty themselves when it goes.
#include <glm/vec3.hpp>

#include "platform/component.h"

namespace rl {

class GameObject;

class EnemyHitHooks : public Component {
  RL_COMPONENT(EnemyHitHooks)
 public:
  /// Binds the four slots before any kit component fires.
  void Awake() override;
  void OnDestroy() override;

  // What each slot does: true when the object is a body zone (it carries an Enemy_Body).
  static bool WeaponHit(GameObject& zone, float damageAmt);
  static bool ArrowHit(GameObject& zone, float amount);
  static bool ExplosionHit(GameObject& zone, float explosionDamageAmt);
  static bool NpcHit(GameObject& zone, float amount);
  /// A blow is about to land: the struck soldier flinches (and remembers it for its fall).
  static void Struck(GameObject& zone, const glm::vec3& point, const glm::vec3& direction);

  static void Describe(TypeBuilder<EnemyHitHooks>& t);
};

}  // namespace rl
