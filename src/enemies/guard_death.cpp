/*
 * Polls a guard's health and, on the first late update that finds it spent, stops the patrol and
 * starts the fall. The three components are looked up once, on this same object; without a health
 * nothing ever happens, while a missing patrol or animator only skips its own part.
 */
#include "enemies/guard_death.h"

#include <string_view>

#include "enemies/damage.h"
#include "enemies/enemy_behaviour.h"
#include "platform/animation.h"
#include "platform/figures.h"
#include "platform/game_object.h"

namespace rl {

namespace {
// Every trigger the patrol sets: one set on its last frame would lead the dead figure out of
// its fall again.
constexpr std::string_view kPatrolTriggers[] = {"Idle1",         "Idle2",    "canWalk",
                                                "canWalk_Aim",   "canRun",   "canFire_Crouch",
                                                "canFire_Stand", "canReload"};
}  // namespace

void GuardDeath::Awake() {
  health_ = gameObject()->GetComponent<DamageEnemy>();
  patrol_ = gameObject()->GetComponent<Enemy_Behaviour>();
  anim_ = gameObject()->GetComponent<Animator>();
}

void GuardDeath::LateUpdate() {
  const DamageEnemy* health = health_.get();
  if (fallen || !health || !health->isDie) return;
  // Set before the work, so the check above ends every later call and the fall is not started
  // again.
  fallen = true;
  if (Enemy_Behaviour* patrol = patrol_.get()) {
    patrol->enemy_status = Enemy_Behaviour::EnemyStatus::death;
    patrol->stop_Navemesh();
    patrol->StopAllRoutines();
    patrol->CancelInvoke();
  }
  Animator* anim = anim_.get();
  if (!anim) return;
  // Cleared only after the patrol is stopped, and before the fall starts, as a trigger stays set
  // until a transition uses it up.
  for (std::string_view t : kPatrolTriggers) anim->ResetTrigger(t);
  anim->Play(figure_states::kDeath1);
}

void GuardDeath::Describe(TypeBuilder<GuardDeath>& t) { t.Field("fallen", &GuardDeath::fallen); }

RL_REGISTER(GuardDeath);

}  // namespace rl
