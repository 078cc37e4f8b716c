/*
 * Binds one creature's fields to the shared rules of Creature<Enemy_AI>. The frame, the timers'
 * steps, damage and death pass this object to those rules, most of them with a set of numbers read
 * from its fields. What is decided here is the starting speed, which list and index supply each
 * kind of waypoint, and when the kill counter rises.
 */
#include "enemies/enemy_ai.h"

#include "enemies/creature_rules.h"

namespace rl {

namespace {
using namespace creature;

// Built anew for each call, so a speed or distance changed during play counts from the next call
// on.
CreatureNumbers NumbersOf(const Enemy_AI& e) {
  return {e.player_chase_speed,       e.fake_chase_speed, e.attacking_Dist, e.anger_Threshold, true,
          Enemy_AI::kBodyRemovalDelay};
}

using EnemyRules = Creature<Enemy_AI>;
}  // namespace

// ------------------------------------------------------------------------------------ Enemy_AI

void Enemy_AI::Start() { set_BasicParams(); }

void Enemy_AI::set_BasicParams() {
  EnemyRules::BasicParams(*this);
  // Comes after the shared set-up, so the patrol speed is what remains in speed.
  speed = basic_speed;
}

void Enemy_AI::Update() { EnemyRules::Frame(*this, NumbersOf(*this)); }
void Enemy_AI::alert_Enemy() { EnemyRules::Alert(*this); }
void Enemy_AI::fake_Target() { EnemyRules::FakeTarget(*this, NumbersOf(*this)); }
void Enemy_AI::chase_target_Again() { EnemyRules::ChaseAgain(*this, NumbersOf(*this)); }
void Enemy_AI::Move_Towards_Target() { EnemyRules::Move(*this); }
void Enemy_AI::set_Enemy_Target(Ref<GameObject> ref_target) { current_Target = ref_target; }
bool Enemy_AI::Near(float distance) const { return EnemyRules::Near(*this, distance); }

// Each waypoint list has its own running index and its own warned_ slot.
Transform* Enemy_AI::get_PetrolingPOS() {
  return NextWaypoint(ref_Petroling_POS, pet_Index, *gameObject(), "ref_Petroling_POS", warned_[0]);
}
Transform* Enemy_AI::get_FakePOS() {
  return NextWaypoint(ref_Fake_Targets_POS, fak_Index, *gameObject(), "ref_Fake_Targets_POS",
                      warned_[1]);
}
Transform* Enemy_AI::get_HidingPOS() {
  return NextWaypoint(ref_Hiding_POS, hid_Index, *gameObject(), "ref_Hiding_POS", warned_[2]);
}

void Enemy_AI::ApplyDamage(int Damage) { EnemyRules::Damage(*this, Damage, NumbersOf(*this)); }

void Enemy_AI::emeyDied() {
  // Counts only when Die reports true.
  if (EnemyRules::Die(*this, NumbersOf(*this))) ++counter_enemy;
}

void Enemy_AI::Describe(TypeBuilder<Enemy_AI>& t) {
  using E = Enemy_AI;
  t.Field("attacking_Dist", &E::attacking_Dist)
      .Field("anger_Threshold", &E::anger_Threshold)
      .Field("basic_speed", &E::basic_speed)
      .Field("player_chase_speed", &E::player_chase_speed)
      .Field("fake_chase_speed", &E::fake_chase_speed)
      .Field("counter_enemy", &E::counter_enemy);
  DescribeCreature(t);
}

RL_REGISTER(Enemy_AI);

}  // namespace rl
