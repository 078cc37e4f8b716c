/*
 * Runs a soldier that patrols around a fixed centre and, once alerted, repeats a chase, a stand
 * with muzzle flashes, a run to a prepared point and a second stand. Update moves the agent and
 * turns the body from the state left by earlier steps, then lets PatrolStep or AggressiveStep
 * decide what comes next. Starting a stand sets stop_Update, which shuts AggressiveStep off until
 * a chain of timers (fake_Target or chase_target_Again, then start_Update) clears it. is_Shooting
 * ties turning and flashes to the stands, and next_pt holds the next decoy point ahead of its use.
 */
#include "enemies/enemy_ai_human2.h"

#include <glm/geometric.hpp>

#include "enemies/enemy_ai_human.h"
#include "enemies/enemy_common.h"
#include "enemies/soldier_basics.h"
#include "flow/current_sounds.h"
#include "flow/sound_controller.h"
#include "kit/fps/fps_player.h"
#include "level/current_level.h"
#include "level/scene_controller.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"

namespace rl {

using Status = Enemy_AI_Human2::enemyStatus;
using Mode = Enemy_AI_Human2::enemyMode;

// ------------------------------------------------------------------------------------ set-up

void Enemy_AI_Human2::Start() {
  // It keeps its parent: nothing relies on it being a root.
  if (GameObject* centre = ref_test.get()) {
    // The position is copied once, so the patrol area stays put even if ref_test moves later.
    ref_gameObj_origin = centre->transform()->position();
  } else {
    log::Warnf("Enemy_AI_Human2 '", gameObject()->path(),
               "': ref_test is not set; its area is centred where it stands");
    ref_gameObj_origin = transform()->position();
  }
  next_pt = {1.0f, 1.0f, 1.0f};
  set_BasicParams();
}

void Enemy_AI_Human2::set_BasicParams() {
  soldier::SetBasicParams(*this, Enemy_AI_Human::WalkCarryRifle1);
}

float Enemy_AI_Human2::DistanceTo(const glm::vec3& p) const {
  return soldier::DistanceTo(*this, p);
}

void Enemy_AI_Human2::Play(int stateHash) { soldier::Play(ref_anim, stateHash); }

void Enemy_AI_Human2::NextHitPoint() {
  if (Transform* point = NextPlayerHitPointTransform()) current_Target = point->position();
}

// ------------------------------------------------------------------------------------ frame

void Enemy_AI_Human2::Update() {
  // Movement is skipped too, so the agent keeps its last settings. The timed steps do not test
  // isStop and can still change the state.
  if (isStop) return;
  if (Transform* point = NextPlayerHitPointTransform())
    if (DistanceTo(point->position()) < ref_Alert_Range) alert_Enemy();
  player_in_range();
  // Movement and facing come before the decisions, so a target or a hold chosen below reaches the
  // agent one frame later.
  Move_Towards_Target();
  if (is_Shooting) lock_Player();
  if (ref_enemyMode == Mode::happy) PatrolStep();
  if (ref_enemyMode == Mode::aggressive && !stop_Update) AggressiveStep();
}

void Enemy_AI_Human2::PatrolStep() {
  if (ref_enemyStatus == Status::idle) {
    ref_enemyStatus = Status::petroling;
    Play(Enemy_AI_Human::WalkCarryRifle1);
    current_Target = get_validPOS(ref_gameObj_origin, range_area);
  }
  if (DistanceTo(current_Target) < kArriveDistance && ref_enemyStatus == Status::petroling) {
    can_Move = false;
    stop_count -= Time::frameTime();
    Play(Enemy_AI_Human::Idle1);
    if (stop_count <= 0.0f) {
      // Unlike the human enemy the pause leaves have_Path alone (get_validPOS clears it).
      can_Move = true;
      stop_count = default_stop_count;
      ref_enemyStatus = Status::petroling;
      Play(Enemy_AI_Human::WalkCarryRifle1);
      current_Target = get_validPOS(ref_gameObj_origin, range_area);
    }
  }
}

void Enemy_AI_Human2::AggressiveStep() {
  // alert_Enemy changes only the mode, so the first aggressive step finds idle or petroling here
  // and turns it into a chase.
  if (ref_enemyStatus == Status::petroling || ref_enemyStatus == Status::idle) {
    can_Move = true;
    speed = player_chase_speed;
    Play(Enemy_AI_Human::RunCarryRifle);
    ref_enemyStatus = Status::chasing;
    NextHitPoint();
    next_pt = get_validPOS(ref_gameObj_origin, range_area);
  }
  if (DistanceTo(current_Target) < attacking_Dist) {
    if (ref_enemyStatus == Status::chasing) {
      can_Move = false;
      // Decisions rest from here until start_Update, kAttackSeconds plus 1 s later: the whole
      // stand and the first second of the run that follows.
      stop_Update = true;
      ref_enemyStatus = Status::attacking;
      if (Sound_Controller* sounds = CurrentSounds()) sounds->cage_HITSound();
      Play(Enemy_AI_Human::ShotRifle1);
      have_Path = false;
      next_pt = get_validPOS(ref_gameObj_origin, range_area);
      // The second stand starts no flash timer of its own. This one keeps ticking, and show_Muzzle
      // filters by is_Shooting, so the flashes pause during the runs and return with
      // fake_attacking.
      InvokeRepeating("show_Muzzle", 0.0, kShotInterval);
      Invoke("fake_Target", kAttackSeconds);
    } else if (ref_enemyStatus == Status::fake_chasing) {
      stop_Update = true;
      can_Move = false;
      // Update has already passed its facing check with is_Shooting clear, so without this call
      // the turn towards the player would wait for the next frame.
      lock_Player();
      Play(Enemy_AI_Human::ShotRifle1);
      ref_enemyStatus = Status::fake_attacking;
      Invoke("chase_target_Again", kFakeAttackSeconds);
    }
    is_Shooting = true;
  }
  // Follows the hit points while chasing. This does not run in the first second after
  // chase_target_Again, so the soldier then heads for the one point picked there.
  if (ref_enemyStatus == Status::chasing) NextHitPoint();
}

// ------------------------------------------------------------------------------------ steps

void Enemy_AI_Human2::alert_Enemy() {
  if (is_Alert || dead()) return;
  ref_enemyMode = Mode::aggressive;
  is_Alert = true;
  next_pt = get_validPOS(ref_gameObj_origin, range_area);
}

glm::vec3 Enemy_AI_Human2::get_validPOS(glm::vec3 ref_origin, float r) {
  // Every caller wants a fresh point: the search always runs.
  have_Path = false;
  NavMeshAgent* agent = ref_agent.get();
  for (int attempt = 0; !have_Path && attempt < kValidPosAttempts; ++attempt) {
    // A candidate needs a mesh point within kValidPosSnap, a path that can be calculated and a
    // path that is complete; failing one of these costs an attempt. A partial path ends short of
    // the point, where the arrival test might not be met.
    const glm::vec3 candidate = Random::insideUnitSphere() * r + ref_origin;
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(candidate, hit, kValidPosSnap, NavMesh::AllAreas)) continue;
    if (!agent || !agent->CalculatePath(hit.position, path)) continue;
    if (path.status != NavMeshPathStatus::PathComplete) continue;
    ref_valid_POS = hit.position;
    have_Path = true;
  }
  if (have_Path) return ref_valid_POS;
  if (!warnedNoPoint_)
    log::Warnf("Enemy_AI_Human2 '", gameObject()->path(), "': no reachable point within ", r,
               " of its centre after ", kValidPosAttempts, " tries; it heads for the centre");
  warnedNoPoint_ = true;
  // The answer is the stored centre rather than ref_origin; the callers here pass that same
  // centre. have_Path stays clear, which marks the result as a fallback.
  return ref_gameObj_origin;
}

void Enemy_AI_Human2::show_Muzzle() {
  // The repeating timer can still fire after death and between stands, so both cases are turned
  // away here.
  if (dead() || !is_Shooting) return;
  if (GameObject* muzzle = ref_muzzle.get()) muzzle->SetActive(true);
}

void Enemy_AI_Human2::start_Update() {
  stop_forcefully();
  stop_Update = false;
}

void Enemy_AI_Human2::stop_forcefully() {
  NavMeshAgent* agent = ref_agent.get();
  // Acts on a dead soldier only, which lets the timed steps call it before they look at the
  // status.
  if (!dead() || !agent) return;
  agent->acceleration = 40.0f;
  agent->speed = 0.0f;
  agent->isStopped = true;
  can_Move = false;
}

void Enemy_AI_Human2::fake_Target() {
  stop_forcefully();
  is_Shooting = false;
  if (ref_enemyStatus == Status::attacking) {
    // next_pt must be copied out before get_validPOS refills it, or the point prepared at the
    // start of the attack would be lost.
    current_pt = next_pt;
    current_Target = next_pt;
    next_pt = get_validPOS(ref_gameObj_origin, range_area);
    Play(Enemy_AI_Human::RunCarryRifle);
    can_Move = true;
    ref_enemyStatus = Status::fake_chasing;
    speed = fake_chase_speed;
  }
  // The run gets one second without a distance test. With attacking_Dist 8 and a decoy point 6
  // away, the test would otherwise end the run on the next step.
  Invoke("start_Update", 1.0);
}

void Enemy_AI_Human2::player_in_range() {
  Scene_Controller* level = CurrentLevel();
  FPSPlayer* player = level ? level->ref_FPSPlayer.get() : nullptr;
  // False when there is no level or no player; a player exactly at player_damage_Dist is out of
  // range.
  can_damage = player && DistanceTo(player->transform()->position()) < player_damage_Dist;
}

void Enemy_AI_Human2::lock_Player() {
  Scene_Controller* level = CurrentLevel();
  Transform* target = level ? level->get_Player_LookAT() : nullptr;
  if (target) transform()->LookAt(target->position());
}

void Enemy_AI_Human2::chase_target_Again() {
  // The muzzle timer keeps running; it shows nothing while is_Shooting is clear.
  stop_forcefully();
  is_Shooting = false;
  if (ref_enemyStatus == Status::fake_attacking) {
    can_Move = true;
    current_pt = next_pt;
    next_pt = get_validPOS(ref_gameObj_origin, range_area);
    Play(Enemy_AI_Human::RunCarryRifle);
    ref_enemyStatus = Status::chasing;
    speed = player_chase_speed;
    // Replaces the decoy point as the target. The soldier already stands within attacking_Dist of
    // that point and would count as arrived when decisions resume.
    NextHitPoint();
  }
  Invoke("start_Update", 1.0);
}

void Enemy_AI_Human2::Move_Towards_Target() {
  NavMeshAgent* agent = ref_agent.get();
  if (can_Move) {
    if (!agent) return;
    agent->acceleration = 20.0f;
    agent->speed = speed;
    agent->isStopped = false;
    soldier::SendAgent(*agent, transform()->position(), current_Target, sentGoal_);
  } else {
    if (agent) {
      agent->acceleration = 40.0f;
      agent->speed = 0.0f;
      agent->isStopped = true;
    }
    can_Move = false;
  }
}

void Enemy_AI_Human2::set_Enemy_Target(glm::vec3 ref_target) { current_Target = ref_target; }

bool Enemy_AI_Human2::RandomPoint(glm::vec3 center, float r, glm::vec3& result) {
  NavMeshAgent* agent = ref_agent.get();
  // The budget is fixed here: a partial path uses up a try like the other failures, so with
  // hit_for_path 20 at most 20 candidates are drawn.
  for (int i = 0; i < hit_for_path; ++i) {
    const glm::vec3 candidate = center + Random::insideUnitSphere() * r;
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(candidate, hit, kRandomPointSnap, NavMesh::AllAreas)) continue;
    if (!agent || !agent->CalculatePath(hit.position, path)) continue;
    if (path.status != NavMeshPathStatus::PathComplete) {
      // Puts the stored point back to the centre; a later success in the same call overwrites it.
      ref_valid_POS = ref_gameObj_origin;
      continue;
    }
    ref_valid_POS = hit.position;
    result = hit.position;
    return true;
  }
  result = glm::vec3(0.0f);
  return false;
}

glm::vec3 Enemy_AI_Human2::get_calculated_Pt(Ref<GameObject> ref_Center_PT) {
  GameObject* centre = ref_Center_PT ? ref_Center_PT.get() : gameObject();
  glm::vec3 found;
  if (RandomPoint(centre->transform()->position(), range_area, found)) return ref_valid_POS;
  // The fallback is the stored centre even when another object was passed in.
  return ref_gameObj_origin;
}

Transform* Enemy_AI_Human2::get_PetrolingPOS() {
  return NextWaypoint(ref_Petroling_POS, pet_Index, *gameObject(), "ref_Petroling_POS", warned_[0]);
}
Transform* Enemy_AI_Human2::get_FakePOS() {
  return NextWaypoint(ref_Fake_Targets_POS, fak_Index, *gameObject(), "ref_Fake_Targets_POS",
                      warned_[1]);
}
Transform* Enemy_AI_Human2::get_HidingPOS() {
  return NextWaypoint(ref_Hiding_POS, hid_Index, *gameObject(), "ref_Hiding_POS", warned_[2]);
}

// ------------------------------------------------------------------------------------ damage

void Enemy_AI_Human2::ApplyDamage(int Damage) {
  if (dead()) return;
  health -= static_cast<float>(Damage);
  // With anger_Threshold 50, a blow of 20 from 60 leaves 40 and alerts it; the same blow from 80
  // leaves 60 and does not.
  if (health < anger_Threshold && !is_Alert) alert_Enemy();
  if (health <= 0.0f) emeyDied();
}

void Enemy_AI_Human2::emeyDied() {
  if (dead()) return;
  can_Move = false;
  is_Shooting = false;
  // The pending timers go by this status: they skip their own step, and stop_forcefully then holds
  // the agent. Set before the level is told, it also keeps the death from being counted twice.
  ref_enemyStatus = Status::death;
  if (Animator* anim = ref_anim.get()) anim->Play("death");
  if (Scene_Controller* level = CurrentLevel()) level->enemie_Died();
  ++counter_enemy;
  GameObject::Destroy(gameObject(), kBodyRemovalDelay);
}

// ------------------------------------------------------------------------------------ described

void Enemy_AI_Human2::Describe(TypeBuilder<Enemy_AI_Human2>& t) {
  using E = Enemy_AI_Human2;
  // The timed steps are listed under the same names that the Invoke calls use, so a rename has to
  // cover both places.
  t.Field("ref_Alert_Range", &E::ref_Alert_Range)
      .Field("player_damage_Dist", &E::player_damage_Dist)
      .Field("range_area", &E::range_area)
      .Field("attacking_Dist", &E::attacking_Dist)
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
      .Field("ref_test", &E::ref_test)
      .Field("hit_for_path", &E::hit_for_path)
      .Field("counter_enemy", &E::counter_enemy)
      .Field("is_Shooting", &E::is_Shooting)
      .Field("can_damage", &E::can_damage)
      .Field("ref_muzzle", &E::ref_muzzle)
      .Field("next_pt", &E::next_pt)
      .Field("current_pt", &E::current_pt)
      .Field("isStop", &E::isStop)
      .Field("stop_Update", &E::stop_Update)
      .Field("have_Path", &E::have_Path)
      .Op("set_BasicParams", &E::set_BasicParams)
      .Op("alert_Enemy", &E::alert_Enemy)
      .Op("get_validPOS", &E::get_validPOS)
      .Op("show_Muzzle", &E::show_Muzzle)
      .Op("start_Update", &E::start_Update)
      .Op("stop_forcefully", &E::stop_forcefully)
      .Op("fake_Target", &E::fake_Target)
      .Op("player_in_range", &E::player_in_range)
      .Op("lock_Player", &E::lock_Player)
      .Op("chase_target_Again", &E::chase_target_Again)
      .Op("Move_Towards_Target", &E::Move_Towards_Target)
      .Op("set_Enemy_Target", &E::set_Enemy_Target)
      .Op("RandomPoint", &E::RandomPointOp)
      .Op("get_calculated_Pt", &E::get_calculated_Pt)
      .Op("ApplyDamage", &E::ApplyDamage)
      .Op("emeyDied", &E::emeyDied);
}

RL_REGISTER(Enemy_AI_Human2);

}  // namespace rl
