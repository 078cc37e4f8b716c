/*
 * Runs the enemy's decisions once per frame from two inputs, the mode and the distance to the
 * player, and turns them into agent destinations and animator triggers. Awake prepares values and
 * references before Start sends the agent to its first waypoint. From then on Update either times
 * the waypoint pauses or alternates between chase and engagement. Two flags link those steps:
 * isCombatStart holds back a second engagement until a chase clears it, and canCall lets a
 * movement trigger through once until an attack rearms it. Engagements continue outside Update, in
 * a routine and a delayed call.
 */
#include "enemies/enemy_behaviour.h"

#include <limits>

#include <glm/geometric.hpp>

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/navigation_components.h"
#include "platform/random.h"
#include "platform/time.h"

namespace rl {

using Status = Enemy_Behaviour::EnemyStatus;
using Mode = Enemy_Behaviour::EnemyMode;

// ------------------------------------------------------------------------------------ set-up

void Enemy_Behaviour::Awake() {
  set_default_Values();
  set_Component_refrences();
  // Comes last because it needs ref_anim and ref_nav: Trigger and stop_Navemesh skip null
  // references silently, so an earlier call would lose the first idle and the stop.
  set_default_Anim();
}

void Enemy_Behaviour::Start() { Go_4_Petrolling(); }

// Replaces whatever these fields held before Awake, the speeds and the sight range included.
void Enemy_Behaviour::set_default_Values() {
  idle_time_value = static_cast<float>(Random::Range(5, 7));  // 5 or 6
  fire_timeValue = static_cast<float>(Random::Range(2, 4)) + Time::fixedStepTime();
  fire_time = 0.0f;
  petrolingSpeed = 3.5f;
  chasingSpeed = 4.0f;
  enemySight = 15.0f;
}

void Enemy_Behaviour::set_Component_refrences() {
  ref_anim = gameObject()->GetComponent<Animator>();
  ref_nav = gameObject()->GetComponent<NavMeshAgent>();
  ref_player_pos = GameObject::Find("FPS_Player_Pivot");
  if (ref_player_pos)
    is_player_active = true;
  else
    log::Warnf("Enemy_Behaviour '", gameObject()->path(),
               "': no object named FPS_Player_Pivot; it never sees the player");
}

void Enemy_Behaviour::set_default_Anim() {
  idle_no = Random::Range(0, 2);
  Trigger(idle_no == 0 ? "Idle1" : "Idle2");
  stop_Navemesh();
  enemy_mode = Mode::calmed;
  enemy_status = Status::idle;
}

// ------------------------------------------------------------------------------------ frame

void Enemy_Behaviour::Update() {
  // 1. Nothing more once dead.
  if (enemy_status == Status::death) return;
  // 2. Sighted once, aggressive for good.
  if (playerDistance() < enemySight && enemy_mode != Mode::attackedType1 &&
      enemy_mode != Mode::attackedType2 && enemy_mode != Mode::defensive)
    setEnemy_Mode();
  // 3. While calm, pause at the waypoints.
  if (enemy_mode == Mode::calmed) WaypointPause();
  // 4. Approach and stand.
  if (enemy_mode == Mode::attackedType1 || enemy_mode == Mode::attackedType2) {
    // Between 5 and 7 neither branch runs, so the enemy carries on as it was: coming from 8 to 6
    // it keeps walking, while a player stepping back from 4 to 6 leaves it standing. The gap
    // prevents flicker between chase and stand at a single limit.
    if (playerDistance() > kChaseBeyond) {
      Go_4_Player();
    } else if (playerDistance() <= kEngageWithin) {
      if (!isCombatStart) startCombat();
      stop_Navemesh();
    }
  }
  // 5. Chase and run for cover.
  if (enemy_mode == Mode::attackedType3 || enemy_mode == Mode::attackedType4) {
    // Runs at every distance, so the figure faces the player even while the agent runs for cover.
    LookAtPlayer();
    if (playerDistance() > kChaseBeyond)
      Go_4_chaseing_Player();
    else if (playerDistance() <= kEngageWithin && !isCombatStart)
      startCombat();
  }
}

// Counts one pause down over many frames. With a length of 5, the first frame in the band finds
// idle_time at 5 and starts the idle animation; later frames find less than 5 and only subtract.
// At 0.1 or below, after about 4.9 seconds, the next leg begins.
void Enemy_Behaviour::WaypointPause() {
  NavMeshAgent* nav = ref_nav.get();
  if (!nav) return;
  const float left = nav->remainingDistance();
  if (!(left > kPauseFrom && left < kPauseTo)) return;
  // The stopped agent keeps its remaining distance, so a pause once begun runs to its end.
  if (idle_time >= idle_time_value) set_default_Anim();
  idle_time -= Time::frameTime();
  if (idle_time <= kPauseEnd) Go_4_Petrolling();
}

// ------------------------------------------------------------------------------------ moves

void Enemy_Behaviour::Trigger(const char* name) {
  if (Animator* anim = ref_anim.get()) anim->SetTrigger(name);
}

void Enemy_Behaviour::Go_4_Petrolling() {
  // Refilling the timer here is what lets WaypointPause recognise the start of the next pause,
  // since it compares idle_time with the full length.
  idle_time = idle_time_value;
  const glm::vec3 dest = get_petrolingDest();
  if (NavMeshAgent* nav = ref_nav.get()) nav->SetDestination(dest);
  start_Navemesh(petrolingSpeed);
  Trigger("canWalk");
  enemy_status = Status::walk;
}

glm::vec3 Enemy_Behaviour::get_petrolingDest() {
  const int count = static_cast<int>(ref_petrolingPOS.size());
  // Brings an index that no longer fits the list back to 0 before it is used; with an empty list
  // it is 0 as well.
  if (dest_POS < 0 || dest_POS >= count) dest_POS = 0;
  GameObject* point = count > 0 ? ref_petrolingPOS[static_cast<size_t>(dest_POS)].get() : nullptr;
  // Moves on even when the entry is null, so the next call tries the following waypoint. With
  // three waypoints the order is 0, 1, 2, 0.
  if (count > 0) dest_POS = (dest_POS + 1) % count;
  if (point) return point->transform()->position();
  // Without waypoints it walks nowhere: its own place.
  if (!warnedNoWaypoint_)
    log::Warnf("Enemy_Behaviour '", gameObject()->path(),
               "': ref_petrolingPOS has no waypoint to walk to; it stays where it is");
  warnedNoWaypoint_ = true;
  return transform()->position();
}

float Enemy_Behaviour::playerDistance() {
  GameObject* pivot = ref_player_pos.get();
  // Infinity fails the sight test, so without a player pivot the enemy is never alarmed by Update.
  if (!pivot) return std::numeric_limits<float>::infinity();
  return glm::distance(pivot->transform()->position(), transform()->position());
}

bool Enemy_Behaviour::alert_Enemy() { return playerDistance() < enemySight; }

// Update repeats this on each frame in sight, even when the mode is already attackedType4, so it
// must stay harmless to repeat. An attackedType3 set from outside also becomes attackedType4 here
// once the player is nearer than enemySight.
void Enemy_Behaviour::setEnemy_Mode() {
  // Whatever is drawn, the mode is the fourth attack (deliberately not a random one).
  const int drawn = Random::Range(0, 4);
  (void)drawn;
  enemy_mode = Mode::attackedType4;
}

void Enemy_Behaviour::Go_4_Player() {
  // Lets a new engagement start when the player is next within kEngageWithin.
  isCombatStart = false;
  LookAtPlayer();
  enemy_status = Status::walkAim;
  // Set again on every frame of the approach, because the destination is a fixed point and the
  // player moves.
  if (GameObject* pivot = ref_player_pos.get())
    if (NavMeshAgent* nav = ref_nav.get()) nav->SetDestination(pivot->transform()->position());
  start_Navemesh(chasingSpeed);
  // The approach runs each frame, but the trigger goes out only on the first; the next attack sets
  // canCall again.
  if (canCall) Trigger("canWalk_Aim");
  canCall = false;
}

// The running counterpart of Go_4_Player; it does not turn the figure because Update has already
// done so.
void Enemy_Behaviour::Go_4_chaseing_Player() {
  isCombatStart = false;
  enemy_status = Status::run;
  if (GameObject* pivot = ref_player_pos.get())
    if (NavMeshAgent* nav = ref_nav.get()) nav->SetDestination(pivot->transform()->position());
  start_Navemesh(chasingSpeed);
  if (canCall) Trigger("canRun");
  canCall = false;
}

// ------------------------------------------------------------------------------------ combat

void Enemy_Behaviour::startCombat() { StartRoutine(Combat()); }

Routine Enemy_Behaviour::Combat() {
  // Set before the wait, so that Update does not start a second engagement during it.
  isCombatStart = true;
  stop_Navemesh();
  co_await WaitGameSeconds(0.0);  // the opening comes on the next frame
  // The mode is read after the wait, so a change made meanwhile decides the attack. In a mode
  // without an attack nothing opens.
  switch (enemy_mode) {
    case Mode::attackedType1:
      Go_4_AttackType1();
      break;
    case Mode::attackedType2:
      Go_4_AttackType2();
      break;
    case Mode::attackedType3:
      Go_4_AttackType3();
      break;
    case Mode::attackedType4:
      Go_4_AttackType4();
      break;
    default:
      break;
  }
}

// Limits which statuses the first two attacks turn into walkShoot. After an approach the status is
// walkAim and changes; an enemy still in walk plays the firing animation but keeps walk.
bool Enemy_Behaviour::OpensShot() const {
  return enemy_status == Status::walkAim || enemy_status == Status::reload ||
         enemy_status == Status::walkShoot;
}

void Enemy_Behaviour::Go_4_AttackType1() {
  canCall = true;
  Trigger("canFire_Stand");
  if (OpensShot()) enemy_status = Status::walkShoot;
}

void Enemy_Behaviour::Go_4_AttackType2() {
  canCall = true;
  Trigger("canFire_Crouch");
  if (OpensShot()) enemy_status = Status::walkShoot;
}

// Schedules no run for cover, unlike the fourth attack, so the agent stays stopped until a chase
// restarts it.
void Enemy_Behaviour::Go_4_AttackType3() {
  canCall = true;
  Trigger("canFire_Crouch");
  enemy_status = Status::runShoot;
}

void Enemy_Behaviour::Go_4_AttackType4() {
  canCall = true;
  Trigger("canFire_Stand");
  enemy_status = Status::runShoot;
  // The call is made by name, the same one under which Describe lists the method.
  Invoke("Go_4_Cover", kCoverDelay);
}

void Enemy_Behaviour::Go_4_Cover() {
  if (enemy_status == Status::death) return;  // a delayed call does nothing once dead
  // Keeps a player who is still close from opening another engagement during or after the run;
  // only a chase, beyond kChaseBeyond, clears it.
  isCombatStart = true;
  // The run animation is triggered below, so a chase that takes over from the cover run must not
  // trigger it again.
  canCall = false;
  const glm::vec3 dest = get_petrolingDest();
  if (NavMeshAgent* nav = ref_nav.get()) nav->SetDestination(dest);
  start_Navemesh(kCoverSpeed);
  Trigger("canRun");
  enemy_status = Status::run;
}

// ------------------------------------------------------------------------------------ helpers

void Enemy_Behaviour::LookAtPlayer() {
  // Turns the child rather than the object that carries the agent, so facing the player does not
  // disturb the direction of travel.
  GameObject* child = ref_enemy_Child.get();
  GameObject* pivot = ref_player_pos.get();
  if (child && pivot) child->transform()->LookAt(pivot->transform()->position());
}

void Enemy_Behaviour::stop_Navemesh() {
  NavMeshAgent* nav = ref_nav.get();
  if (!nav) return;
  // The high acceleration lets the agent brake at once instead of gliding on; start_Navemesh puts
  // back 8 for normal movement. The destination is left alone, as WaypointPause still reads the
  // distance to it.
  nav->acceleration = 100.0f;
  nav->speed = 0.0f;
  nav->isStopped = true;
}

void Enemy_Behaviour::start_Navemesh(float desire_speed) {
  NavMeshAgent* nav = ref_nav.get();
  if (!nav) return;
  nav->acceleration = 8.0f;
  nav->speed = desire_speed;
  nav->isStopped = false;
}

void Enemy_Behaviour::Go_4_Reloading() {
  LookAtPlayer();
  Trigger("canReload");
  // OpensShot accepts this status, so a first or second attack opened after a reload moves on to
  // walkShoot.
  enemy_status = Status::reload;
}

void Enemy_Behaviour::fireAgain() { fire_time = static_cast<float>(Time::time()); }

void Enemy_Behaviour::Enemy_Death() {
  // Left as it is: the state machine never dies by itself.
  [[maybe_unused]] const bool dead = enemy_status == Status::death;
}

// ------------------------------------------------------------------------------------ described

void Enemy_Behaviour::Describe(TypeBuilder<Enemy_Behaviour>& t) {
  using E = Enemy_Behaviour;
  // Lists the public fields and operations by name; the private helpers, such as Combat and
  // WaypointPause, are left out. Renaming Go_4_Cover means changing its string here and in the
  // Invoke call together.
  t.Field("is_player_active", &E::is_player_active)
      .Field("idle_no", &E::idle_no)
      .Field("petrolingSpeed", &E::petrolingSpeed)
      .Field("chasingSpeed", &E::chasingSpeed)
      .Field("hidingSpeed", &E::hidingSpeed)
      .Field("enemySight", &E::enemySight)
      .Field("ref_anim", &E::ref_anim)
      .Field("ref_nav", &E::ref_nav)
      .Field("ref_player_pos", &E::ref_player_pos)
      .Field("ref_petrolingPOS", &E::ref_petrolingPOS)
      .Field("ref_enemy_Child", &E::ref_enemy_Child)
      .Field("idle_time", &E::idle_time)
      .Field("idle_time_value", &E::idle_time_value)
      .Field("fire_time", &E::fire_time)
      .Field("fire_timeValue", &E::fire_timeValue)
      .Field("dest_POS", &E::dest_POS)
      .Field("isCombatStart", &E::isCombatStart)
      .Field("canCall", &E::canCall)
      .Field("enemy_mode", &E::enemy_mode)
      .Field("enemy_status", &E::enemy_status)
      .Op("set_default_Values", &E::set_default_Values)
      .Op("set_Component_refrences", &E::set_Component_refrences)
      .Op("set_default_Anim", &E::set_default_Anim)
      .Op("Go_4_Petrolling", &E::Go_4_Petrolling)
      .Op("get_petrolingDest", &E::get_petrolingDest)
      .Op("playerDistance", &E::playerDistance)
      .Op("alert_Enemy", &E::alert_Enemy)
      .Op("setEnemy_Mode", &E::setEnemy_Mode)
      .Op("Go_4_Player", &E::Go_4_Player)
      .Op("Go_4_chaseing_Player", &E::Go_4_chaseing_Player)
      .Op("startCombat", &E::startCombat)
      .Op("Go_4_AttackType1", &E::Go_4_AttackType1)
      .Op("Go_4_AttackType2", &E::Go_4_AttackType2)
      .Op("Go_4_AttackType3", &E::Go_4_AttackType3)
      .Op("Go_4_AttackType4", &E::Go_4_AttackType4)
      .Op("Go_4_Cover", &E::Go_4_Cover)
      .Op("LookAtPlayer", &E::LookAtPlayer)
      .Op("stop_Navemesh", &E::stop_Navemesh)
      .Op("start_Navemesh", &E::start_Navemesh)
      .Op("Go_4_Reloading", &E::Go_4_Reloading)
      .Op("fireAgain", &E::fireAgain)
      .Op("Enemy_Death", &E::Enemy_Death);
}

RL_REGISTER(Enemy_Behaviour);

}  // namespace rl
