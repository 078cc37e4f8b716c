#pragma once
// A waypoint guard's death as the player sees it. Its health (DamageEnemy) knows when it dies,
// but its patrol (Enemy_Behaviour) would walk on and fire, and its animator has no death of its
// own. Once the health is spent the patrol is frozen for good (status death, the agent stopped,
// its pending engagement and retreat dropped) and the figure falls backwards; the DeathFall
// beside it turns the fall with the blow, as for every other soldier. The health's own rules
// (the damage, the removal a second later) are left as they are.
#include "platform/component.h"

namespace rl {

class Animator;
class DamageEnemy;
class Enemy_Behaviour;

class GuardDeath : public Component {
  RL_COMPONENT(GuardDeath)
 public:
  /// True once the figure has been sent to its fall.
  bool fallen = false;

  void Awake() override;
  void LateUpdate() override;
  static void Describe(TypeBuilder<GuardDeath>& t);

 private:
  Ref<DamageEnemy> health_;
  Ref<Enemy_Behaviour> patrol_;
  Ref<Animator> anim_;
};

}  // namespace rl
