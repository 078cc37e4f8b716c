/*
 * Ties the creature rules shared through Creature to this class: most methods hand the object
 * itself to the matching rule, along with kTestNumbers where the rule takes numbers. Start sets
 * the basic parameters and Update runs the rules for one frame. The waypoint getters go to
 * NextWaypoint instead, using the lists and indices kept in this object.
 */
#include "enemies/movement_test_creature.h"

#include "enemies/creature_rules.h"

namespace rl {

namespace {
using namespace creature;

// The values are matched by position, so their order has to follow the members of CreatureNumbers;
// two swapped values of the same type would still compile.
constexpr CreatureNumbers kTestNumbers{Movement_Test::kChaseSpeed,
                                       Movement_Test::kDecoySpeed,
                                       Movement_Test::kAttackDistance,
                                       Movement_Test::kAngerHealth,
                                       false,
                                       Movement_Test::kBodyRemovalDelay};

using TestRules = Creature<Movement_Test>;
}  // namespace

void Movement_Test::Start() { set_BasicParams(); }
void Movement_Test::set_BasicParams() { TestRules::BasicParams(*this); }
void Movement_Test::Update() { TestRules::Frame(*this, kTestNumbers); }
void Movement_Test::alert_Enemy() { TestRules::Alert(*this); }
void Movement_Test::fake_Target() { TestRules::FakeTarget(*this, kTestNumbers); }
void Movement_Test::chase_target_Again() { TestRules::ChaseAgain(*this, kTestNumbers); }
void Movement_Test::Move_Towards_Target() { TestRules::Move(*this); }
// Replaces the target only; the status and mode stay as they are, and an empty reference clears
// it.
void Movement_Test::set_Enemy_Target(Ref<GameObject> ref_target) { current_Target = ref_target; }
bool Movement_Test::Near(float distance) const { return TestRules::Near(*this, distance); }

// This getter and the two below each pass their own index and `warned_` slot, so the rotations
// advance independently and a warning for one list does not silence another's.
Transform* Movement_Test::get_PetrolingPOS() {
  return NextWaypoint(ref_Petroling_POS, pet_Index, *gameObject(), "ref_Petroling_POS", warned_[0]);
}
Transform* Movement_Test::get_FakePOS() {
  return NextWaypoint(ref_Fake_Targets_POS, fak_Index, *gameObject(), "ref_Fake_Targets_POS",
                      warned_[1]);
}
Transform* Movement_Test::get_HidingPOS() {
  return NextWaypoint(ref_Hiding_POS, hid_Index, *gameObject(), "ref_Hiding_POS", warned_[2]);
}

void Movement_Test::ApplyDamage(int Damage) { TestRules::Damage(*this, Damage, kTestNumbers); }
void Movement_Test::emeyDied() { TestRules::Die(*this, kTestNumbers); }

void Movement_Test::Describe(TypeBuilder<Movement_Test>& t) {
  using E = Movement_Test;
  t.Field("isDie", &E::isDie).Field("test_Speed", &E::test_Speed);
  DescribeCreature(t);
}

RL_REGISTER(Movement_Test);

}  // namespace rl
