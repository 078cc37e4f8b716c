/*
 * Drives one soldier through a calm patrol and then a repeating fight cycle. Update checks for the
 * alert, lets the step of the current mode choose the status, target, speed and can_Move, and then
 * has Move_Towards_Target copy these onto the agent. Distance tests start the two stands of the
 * cycle, and the timers fake_Target and chase_target_Again end them. Death is a status that no
 * step or timer accepts, so the cycle ends there while the body waits for removal.
 */
#include "enemies/enemy_ai_human1.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "enemies/enemy_ai_human.h"
#include "enemies/enemy_common.h"
#include "enemies/soldier_basics.h"
#include "flow/current_sounds.h"
#include "flow/sound_controller.h"
#include "level/current_level.h"
#include "level/scene_controller.h"
#include "platform/animation.h"
#include "platform/random.h"
#include "platform/time.h"

namespace rl {

using Status = Enemy_AI_Human1::enemyStatus;
using Mode = Enemy_AI_Human1::enemyMode;

// ------------------------------------------------------------------------------------ set-up

void Enemy_AI_Human1::Start() {
  transform()->DetachFromParent();
  // The origin is its own object, so each search is centred where it stands at that moment and the
  // patrol can drift away from its starting place.
  ref_gameObj_origin = gameObject();
  set_BasicParams();
}

void Enemy_AI_Human1::set_BasicParams() {
  soldier::SetBasicParams(*this, Enemy_AI_Human::WalkCarryRifle1);
}

float Enemy_AI_Human1::DistanceTo(const glm::vec3& p) const {
  return soldier::DistanceTo(*this, p);
}

void Enemy_AI_Human1::Play(int stateHash) { soldier::Play(ref_anim, stateHash); }

void Enemy_AI_Human1::NextHitPoint() {
  if (Transform* point = NextPlayerHitPointTransform()) current_Target = point->position();
}

// ------------------------------------------------------------------------------------ frame

void Enemy_AI_Human1::Update() {
  // 1. Alert by the next player hit point.
  if (Transform* point = NextPlayerHitPointTransform())
    if (DistanceTo(point->position()) < ref_Alert_Range && !is_Alert) alert_Enemy();
  // 2. and 3. The step of the mode: patrol while calm, fight while aggressive.
  if (ref_enemyMode == Mode::happy) PatrolStep();
  if (ref_enemyMode == Mode::aggressive) AggressiveStep();
  // 4. Walk the agent.
  Move_Towards_Target();
}

void Enemy_AI_Human1::PatrolStep() {
  // The arrival test below already runs on the first point in this frame. If OwnPoint found
  // nothing it answers the soldier's own position, so the distance is 0 and the soldier pauses.
  if (ref_enemyStatus == Status::idle) {
    ref_enemyStatus = Status::petroling;
    Play(Enemy_AI_Human::WalkCarryRifle1);
    current_Target = OwnPoint();
  }
  if (DistanceTo(current_Target) < kArriveDistance && ref_enemyStatus == Status::petroling) {
    can_Move = false;
    // The pause runs down by frame time: 4 s at 0.02 s a frame takes about 200 frames. It is
    // refilled on leaving, so the next arrival starts with a full pause.
    stop_count -= Time::frameTime();
    Play(Enemy_AI_Human::Idle1);
    if (stop_count <= 0.0f) {
      can_Move = true;
      stop_count = default_stop_count;
      ref_enemyStatus = Status::petroling;
      Play(Enemy_AI_Human::WalkCarryRifle1);
      current_Target = OwnPoint();
    }
  }
}

void Enemy_AI_Human1::AggressiveStep() {
  // can_Move has to be set here because the alert may come in the middle of a patrol pause, which
  // holds the agent.
  if (ref_enemyStatus == Status::petroling || ref_enemyStatus == Status::idle) {
    can_Move = true;
    speed = player_chase_speed;
    Play(Enemy_AI_Human::RunCarryRifle);
    ref_enemyStatus = Status::chasing;
    NextHitPoint();
  }
  // The target is a hit point while chasing and a random point while fake_chasing. With
  // attacking_Dist 10, a random point only 7 away ends the run on the next step. While attacking
  // or fake_attacking neither branch matches, and the timers move the cycle on.
  if (DistanceTo(current_Target) < attacking_Dist) {
    if (ref_enemyStatus == Status::chasing) {
      if (NavMeshAgent* agent = ref_agent.get()) agent->ResetPath();
      can_Move = false;
      ref_enemyStatus = Status::attacking;
      if (Sound_Controller* sounds = CurrentSounds()) sounds->cage_HITSound();
      Play(Enemy_AI_Human::ShotRifle1);
      Invoke("fake_Target", kAttackSeconds);
    } else if (ref_enemyStatus == Status::fake_chasing) {
      can_Move = false;
      Play(Enemy_AI_Human::ShotRifle1);
      ref_enemyStatus = Status::fake_attacking;
      Invoke("chase_target_Again", kAttackSeconds);
    }
  }
  if (ref_enemyStatus == Status::chasing) NextHitPoint();
}

// ------------------------------------------------------------------------------------ steps

void Enemy_AI_Human1::alert_Enemy() {
  if (is_Alert || dead()) return;
  ref_enemyMode = Mode::aggressive;
  is_Alert = true;
}

void Enemy_AI_Human1::fake_Target() {
  // The timer can outlive the soldier: one killed 1 s into the attack still gets this call 3 s
  // later, before its body is removed. The status test keeps it from getting up and running.
  if (ref_enemyStatus != Status::attacking) return;
  Play(Enemy_AI_Human::RunCarryRifle);
  can_Move = true;
  ref_enemyStatus = Status::fake_chasing;
  current_Target = OwnPoint();
  speed = fake_chase_speed;
}

void Enemy_AI_Human1::chase_target_Again() {
  if (ref_enemyStatus != Status::fake_attacking) return;
  can_Move = true;
  Play(Enemy_AI_Human::RunCarryRifle);
  ref_enemyStatus = Status::chasing;
  speed = player_chase_speed;
  // The target is still the random point, which lies within attacking_Dist. Left in place, it
  // would count as an arrival in the next AggressiveStep and start an attack at once.
  NextHitPoint();
}

void Enemy_AI_Human1::Move_Towards_Target() {
  NavMeshAgent* agent = ref_agent.get();
  if (!agent) return;
  if (can_Move) {
    agent->acceleration = 40.0f;
    agent->speed = speed;
    agent->isStopped = false;
    soldier::SendAgent(*agent, transform()->position(), current_Target, sentGoal_);
  } else {
    agent->acceleration = 90.0f;
    agent->speed = 0.0f;
    agent->isStopped = true;
  }
}

void Enemy_AI_Human1::set_Enemy_Target(glm::vec3 ref_target) { current_Target = ref_target; }

// ------------------------------------------------------------------------------------ points

glm::vec3 Enemy_AI_Human1::get_calculated_Pt(Ref<GameObject> ref_Center_PT) {
  GameObject* centre = ref_Center_PT ? ref_Center_PT.get() : gameObject();
  glm::vec3 found;
  if (RandomPoint(centre->transform()->position(), range, found)) return ref_valid_POS;
  // After a failed search the answer is the origin object's position, which after Start is its
  // own, so a patrolling soldier pauses again before the next search.
  GameObject* origin = ref_gameObj_origin ? ref_gameObj_origin.get() : gameObject();
  return origin->transform()->position();
}

bool Enemy_AI_Human1::RandomPoint(glm::vec3 center, float r, glm::vec3& result) {
  NavMeshAgent* agent = ref_agent.get();
  // The budget can grow inside the loop, so the fixed cap is tested as well. From 20, three
  // partial paths raise it to 23, which leaves room for 20 other tries.
  for (int i = 0; i < hit_for_path && i < kMaxPathAttempts; ++i) {
    const glm::vec3 candidate = center + Random::insideUnitSphere() * r;
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(candidate, hit, kMeshSnapDistance, NavMesh::AllAreas)) continue;
    if (!agent || !agent->CalculatePath(hit.position, path)) continue;
    if (path.status != NavMeshPathStatus::PathComplete) {
      // Such tries do not use up the budget (the raise is kept for later calls).
      hit_for_path = std::min(hit_for_path + 1, kMaxPathAttempts);
      continue;
    }
    ref_valid_POS = hit.position;
    result = hit.position;
    return true;
  }
  // The zero vector is also a possible place, so callers must go by the return value.
  result = glm::vec3(0.0f);
  return false;
}

Transform* Enemy_AI_Human1::get_PetrolingPOS() {
  return NextWaypoint(ref_Petroling_POS, pet_Index, *gameObject(), "ref_Petroling_POS", warned_[0]);
}
Transform* Enemy_AI_Human1::get_FakePOS() {
  return NextWaypoint(ref_Fake_Targets_POS, fak_Index, *gameObject(), "ref_Fake_Targets_POS",
                      warned_[1]);
}
Transform* Enemy_AI_Human1::get_HidingPOS() {
  return NextWaypoint(ref_Hiding_POS, hid_Index, *gameObject(), "ref_Hiding_POS", warned_[2]);
}

// ------------------------------------------------------------------------------------ damage

void Enemy_AI_Human1::ApplyDamage(int Damage) {
  if (dead()) return;
  health -= static_cast<float>(Damage);
  // With anger_Threshold 60, a blow of 30 takes 100 to 70 and leaves it calm; the next gives 40
  // and alerts it. Standing before the death test, this also runs for a killing blow.
  if (health < anger_Threshold && !is_Alert) alert_Enemy();
  if (health <= 0.0f) emeyDied();
}

void Enemy_AI_Human1::emeyDied() {
  if (dead()) return;
  can_Move = false;
  // Set before the level is told, so a further call returns at the guard and the death is counted
  // once.
  ref_enemyStatus = Status::death;
  if (Animator* anim = ref_anim.get()) anim->Play("death");
  if (Scene_Controller* level = CurrentLevel()) level->enemie_Died();
  ++counter_enemy;
  GameObject::Destroy(gameObject(), kBodyRemovalDelay);
}

// ------------------------------------------------------------------------------------ described

void Enemy_AI_Human1::Describe(TypeBuilder<Enemy_AI_Human1>& t) {
  using E = Enemy_AI_Human1;
  // The path is exposed as its status number only, and RandomPoint goes through RandomPointOp,
  // which drops the found point and answers just success or failure.
  t.Field("range", &E::range)
      .Field("attacking_Dist", &E::attacking_Dist)
      .Field("ref_Alert_Range", &E::ref_Alert_Range)
      .Field("hit_for_path", &E::hit_for_path)
      .Field("anger_Threshold", &E::anger_Threshold)
      .Field("health", &E::health)
      .Field("basic_speed", &E::basic_speed)
      .Field("player_chase_speed", &E::player_chase_speed)
      .Field("fake_chase_speed", &E::fake_chase_speed)
      .Field("default_stop_count", &E::default_stop_count)
      .Field("speed", &E::speed)
      .Field("ref_anim", &E::ref_anim)
      .Field("current_Target", &E::current_Target)
      .Field("can_Move", &E::can_Move)
      .Field("ref_enemyStatus", &E::ref_enemyStatus)
      .Field("ref_enemyMode", &E::ref_enemyMode)
      .Field("ref_Petroling_POS", &E::ref_Petroling_POS)
      .Field("ref_Hiding_POS", &E::ref_Hiding_POS)
      .Field("ref_Fake_Targets_POS", &E::ref_Fake_Targets_POS)
      .Field("pet_Index", &E::pet_Index)
      .Field("hid_Index", &E::hid_Index)
      .Field("fak_Index", &E::fak_Index)
      .Field("stop_count", &E::stop_count)
      .Field("is_Alert", &E::is_Alert)
      .Field("ref_valid_POS", &E::ref_valid_POS)
      .Field("ref_agent", &E::ref_agent)
      .Property("path", [](const E& e) { return static_cast<int>(e.path.status); })
      .Field("ref_gameObj_origin", &E::ref_gameObj_origin)
      .Field("counter_enemy", &E::counter_enemy)
      .Op("set_BasicParams", &E::set_BasicParams)
      .Op("alert_Enemy", &E::alert_Enemy)
      .Op("fake_Target", &E::fake_Target)
      .Op("chase_target_Again", &E::chase_target_Again)
      .Op("Move_Towards_Target", &E::Move_Towards_Target)
      .Op("set_Enemy_Target", &E::set_Enemy_Target)
      .Op("get_calculated_Pt", &E::get_calculated_Pt)
      .Op("RandomPoint", &E::RandomPointOp)
      .Op("ApplyDamage", &E::ApplyDamage)
      .Op("emeyDied", &E::emeyDied);
}

RL_REGISTER(Enemy_AI_Human1);

}  // namespace rl
