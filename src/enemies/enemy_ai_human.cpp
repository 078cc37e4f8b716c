/*
 * Runs a soldier that patrols around its starting point until a near hit point or enough damage
 * makes it aggressive. It then cycles through chase, attack, run to a decoy point, second attack
 * and chase again. Update handles alerting, movement, facing and the step of the current mode,
 * while Invoke timers carry it through the attacks. During those, stop_Update holds AggressiveStep
 * back until start_Update clears it. Two more flags link the methods: have_Path keeps a found
 * point for reuse, and is_Shooting mutes the repeating shot timer without stopping it.
 */
#include "enemies/enemy_ai_human.h"

#include <glm/geometric.hpp>

#include "core/game_controller.h"
#include "enemies/soldier_basics.h"
#include "flow/current_sounds.h"
#include "flow/sound_controller.h"
#include "kit/fps/fps_player.h"
#include "kit/npc/ai.h"
#include "kit/npc/character_damage.h"
#include "kit/npc/npc_registry.h"
#include "level/current_level.h"
#include "level/scene_controller.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics_components.h"
#include "platform/random.h"
#include "platform/time.h"

namespace rl {

using Status = Enemy_AI_Human::enemyStatus;
using Mode = Enemy_AI_Human::enemyMode;

const int Enemy_AI_Human::WalkCarryRifle1 = Animator::StringToHash("WalkCarryRifle1");
const int Enemy_AI_Human::RunCarryRifle = Animator::StringToHash("RunCarryRifle");
const int Enemy_AI_Human::ShotRifle1 = Animator::StringToHash("ShotRifle1");
// The state name has a space where the constant has an underscore.
const int Enemy_AI_Human::CrouchShot_0 = Animator::StringToHash("CrouchShot 0");
const int Enemy_AI_Human::ReloadAssaultRifle = Animator::StringToHash("ReloadAssaultRifle");
const int Enemy_AI_Human::Idle1 = Animator::StringToHash("Idle1");
const int Enemy_AI_Human::Death1 = Animator::StringToHash("Death1");
const int Enemy_AI_Human::Death2 = Animator::StringToHash("Death2");

namespace {
/// What one shot does to the companion soldier.
constexpr float kCompanionShotDamage = 5.0f;
/// Seconds the body stays after death.
constexpr double kBodyRemovalDelay = 3.0;
}  // namespace

// Three steps by level number: level 4 gives 6, levels 5 to 11 give 8, and level 12 gives 9.
float Enemy_AI_Human::PlayerShotDamage(int selectedLevel) {
  if (selectedLevel < 5) return 6.0f;
  if (selectedLevel <= 11) return 8.0f;
  return 9.0f;
}

// ------------------------------------------------------------------------------------ set-up

void Enemy_AI_Human::Start() {
  transform()->DetachFromParent();
  AIComponent = gameObject()->GetComponent<AI>();
  audio_ = gameObject()->GetComponent<AudioSource>();
  // The centre of the patrol searches from here on, however far a chase leads the soldier away.
  ref_gameObj_origin = transform()->position();
  // A placeholder: StartAttack stores a real decoy point before fake_Target uses this as a
  // destination.
  next_pt = {1.0f, 1.0f, 1.0f};
  set_BasicParams();
}

void Enemy_AI_Human::set_BasicParams() { soldier::SetBasicParams(*this, WalkCarryRifle1); }

// ------------------------------------------------------------------------------------ helpers

float Enemy_AI_Human::DistanceTo(const glm::vec3& p) const { return soldier::DistanceTo(*this, p); }

void Enemy_AI_Human::Play(int stateHash) { soldier::Play(ref_anim, stateHash); }

// On false, out is left untouched, so callers that pass current_Target keep their previous target.
bool Enemy_AI_Human::NextPlayerHitPoint(glm::vec3& out) const {
  Scene_Controller* level = CurrentLevel();
  Transform* point = level ? level->get_Player_hit_PT() : nullptr;
  if (!point) return false;
  out = point->position();
  return true;
}

void Enemy_AI_Human::PlayClip(size_t index) {
  AudioSource* source = audio_.get();
  if (!source) return;
  // Clip 0 is the shot and clip 1 the reload. One flag serves both, so a warning about one
  // silences a later warning about the other.
  if (index >= ref_audios.size() || !ref_audios[index]) {
    if (!warnedNoClip_)
      log::Warnf("Enemy_AI_Human '", gameObject()->path(), "': ref_audios has no clip ", index);
    warnedNoClip_ = true;
    return;
  }
  source->PlayOneShot(ref_audios[index]);
}

// ------------------------------------------------------------------------------------ frame

void Enemy_AI_Human::Update() {
  // Skips the whole frame, alert check and agent included, but does not cancel timers already
  // started by Invoke.
  if (isStop) return;
  // 1. Alert by distance to the next player hit point (every frame advances the rotation).
  glm::vec3 hit;
  // DistanceTo runs only after a point was found, so hit is never read unset.
  if (NextPlayerHitPoint(hit) && DistanceTo(hit) < enemy_alert_Dist) alert_Enemy();
  // 2. to 4. Whether the player is close enough to hurt, walk the agent, face the target while
  // shooting.
  player_in_range();
  // Runs before the mode step, so a change of can_Move or current_Target made there reaches the
  // agent on the next frame.
  Move_Towards_Target();
  if (is_Shooting) lock_Player();
  // 5. and 6. The step of the mode: patrol while calm, fight while aggressive.
  if (ref_enemyMode == Mode::happy) PatrolStep();
  // The alert check ran earlier in this frame, so a soldier alerted just now can begin its chase
  // at once.
  if (ref_enemyMode == Mode::aggressive && !stop_Update) AggressiveStep();
}

void Enemy_AI_Human::PatrolStep() {
  if (ref_enemyStatus == Status::idle) {
    ref_enemyStatus = Status::petroling;
    Play(WalkCarryRifle1);
    current_Target = get_validPOS(ref_gameObj_origin, petroling_area);
  }
  // The pause is counted down frame by frame: a stop_count of 3 holds the soldier for about three
  // seconds. If get_validPOS found nothing and returned the soldier's own position, the distance
  // is zero and another pause begins before the next search.
  if (DistanceTo(current_Target) < kArriveDistance && ref_enemyStatus == Status::petroling) {
    can_Move = false;
    stop_count -= Time::frameTime();
    Play(Idle1);
    if (stop_count <= 0.0f) {
      can_Move = true;
      stop_count = default_stop_count;
      ref_enemyStatus = Status::petroling;
      Play(WalkCarryRifle1);
      // Must be cleared before the search, or get_validPOS would hand back the point just reached.
      have_Path = false;
      current_Target = get_validPOS(ref_gameObj_origin, petroling_area);
    }
  }
}

void Enemy_AI_Human::AggressiveStep() {
  // 6.1 Chase start.
  if (ref_enemyStatus == Status::petroling || ref_enemyStatus == Status::idle) {
    can_Move = true;
    speed = player_chase_speed;
    Play(RunCarryRifle);
    ref_enemyStatus = Status::chasing;
    // Replaces the patrol point before the range test below, so a soldier already within
    // firing_dist of the hit point starts its attack in this same step.
    NextPlayerHitPoint(current_Target);
  }
  // 6.2 Firing range: strictly closer than firing_dist.
  if (DistanceTo(current_Target) < firing_dist) {
    // While chasing, the range is measured to the player's hit point, and on the decoy run to the
    // decoy. With a firing_dist of 10, the soldier therefore begins its second attack just under
    // 10 units short of the decoy.
    if (ref_enemyStatus == Status::chasing)
      StartAttack();
    else if (ref_enemyStatus == Status::fake_chasing)
      StartFakeAttack();
  }
  // 6.3 A chasing enemy's target moves on to the next hit point.
  if (ref_enemyStatus == Status::chasing) NextPlayerHitPoint(current_Target);
}

// Setting stop_Update suspends AggressiveStep, so from here the timers alone move the fight on.
void Enemy_AI_Human::StartAttack() {
  can_Move = false;
  stop_Update = true;
  ref_enemyStatus = Status::attacking;
  if (Sound_Controller* sounds = CurrentSounds()) sounds->cage_HITSound();
  Play(ShotRifle1);
  // Clearing the flag forces a fresh search, centred on where the soldier stands and not on its
  // origin. The point is kept in next_pt until fake_Target sends the soldier there.
  have_Path = false;
  next_pt = get_validPOS(transform()->position(), petroling_area);
  is_Shooting = true;
  // Keeps ticking through the decoy run and the second attack until chase_target_Again cancels it.
  // In between, is_Shooting decides whether a tick fires.
  InvokeRepeating("show_Muzzle", 0.0, kShotInterval);
  // A draw of 3 ends the attack after three seconds, and AggressiveStep resumes one second after
  // that.
  Invoke("fake_Target", Random::Range(2.0f, 4.0f));
}

void Enemy_AI_Human::StartFakeAttack() {
  stop_Update = true;
  can_Move = false;
  lock_Player();
  Play(CrouchShot_0);
  // No new shot timer is needed: the one begun in StartAttack is still ticking, and this lets it
  // fire again.
  is_Shooting = true;
  ref_enemyStatus = Status::fake_attacking;
  // Counted from here, the reload comes at 2 seconds, firing resumes at 3.5, the chase returns at
  // 6 or 7, and AggressiveStep runs again one second later.
  Invoke("call_Reloading", 2.0);
  Invoke("chase_target_Again", Random::Range(6, 8));  // whole seconds, 6 or 7
}

// ------------------------------------------------------------------------------------ movement

void Enemy_AI_Human::Move_Towards_Target() {
  // For a dead soldier with an agent this clears can_Move before the test below, so the body does
  // not walk while it waits for removal.
  stop_forcefully();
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

// Despite its name this does nothing to a living soldier, which is why the timer callbacks can
// call it first without disturbing a run in progress.
void Enemy_AI_Human::stop_forcefully() {
  NavMeshAgent* agent = ref_agent.get();
  if (!dead() || !agent) return;
  agent->acceleration = 40.0f;
  agent->speed = 0.0f;
  agent->isStopped = true;
  can_Move = false;
}

void Enemy_AI_Human::set_Enemy_Target(glm::vec3 ref_target) { current_Target = ref_target; }

// While have_Path is set, this returns the stored point and ignores both arguments. A caller that
// wants a new point must clear the flag first.
glm::vec3 Enemy_AI_Human::get_validPOS(glm::vec3 ref_origin, float range) {
  NavMeshAgent* agent = ref_agent.get();
  // The search is bounded: a patrol area with no reachable point must not hang the frame.
  for (int attempt = 0; !have_Path && attempt < kValidPosAttempts; ++attempt) {
    // Drawn from a full sphere, so the candidate may hang above or below the ground.
    // SamplePosition then moves it onto the mesh, which can leave the result slightly outside the
    // range.
    const glm::vec3 candidate = Random::insideUnitSphere() * range + ref_origin;
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(candidate, hit, kMeshSnapDistance, NavMesh::AllAreas)) continue;
    // Without an agent every attempt fails here, and the soldier falls back to its own position.
    if (!agent || !agent->CalculatePath(hit.position, path)) continue;
    if (path.status == NavMeshPathStatus::PathInvalid) {
      log::Info("Invalid");
      continue;
    }
    // A partial path stops short of the point, so the soldier would never arrive there.
    if (path.status == NavMeshPathStatus::PathPartial) continue;
    ref_valid_POS = hit.position;
    have_Path = true;
  }
  if (have_Path) return ref_valid_POS;
  // Nothing reachable: the enemy holds where it stands (a patrol pause there, a decoy run
  // that ends at once) and searches again the next time it asks.
  if (!warnedNoPoint_)
    log::Warnf("Enemy_AI_Human '", gameObject()->path(), "': no reachable point within ", range,
               " of (", ref_origin.x, ", ", ref_origin.y, ", ", ref_origin.z, ") after ",
               kValidPosAttempts, " tries; it holds its place");
  // Limits the warning to one per soldier, though the fallback may be used many times.
  warnedNoPoint_ = true;
  return transform()->position();
}

// ------------------------------------------------------------------------------------ fighting

void Enemy_AI_Human::alert_Enemy() {
  // A body on its way out does not call out.
  if (is_Alert || dead()) return;
  // Only the mode changes here. The status stays as it was, and AggressiveStep turns idle or
  // petroling into chasing.
  ref_enemyMode = Mode::aggressive;
  is_Alert = true;
  if (Sound_Controller* sounds = CurrentSounds()) sounds->play_alert_Voices();
}

void Enemy_AI_Human::player_in_range() {
  Scene_Controller* level = CurrentLevel();
  FPSPlayer* player = level ? level->ref_FPSPlayer.get() : nullptr;
  // With no player the result is false, which makes show_Muzzle send its shots to the companion.
  can_damage = player && DistanceTo(player->transform()->position()) < player_damage_Dist;
}

void Enemy_AI_Human::lock_Player() {
  Scene_Controller* level = CurrentLevel();
  if (!level) return;
  // The last shot chose the side: ShootCompanion and ShootPlayer set the flag read here, so the
  // soldier turns towards whoever it last fired at.
  Transform* target =
      focus_companion_solider ? level->get_fakeSoldier_LookAT() : level->get_Player_LookAT();
  if (target) transform()->LookAt(target->position());
}

void Enemy_AI_Human::show_Muzzle() {
  if (dead()) return;
  // Drawn before the is_Shooting test, so muted ticks use up a random number too.
  const int roll = Random::Range(0, 10);
  if (!is_Shooting) return;
  PlayClip(0);
  if (GameObject* muzzle = ref_muzzle.get()) muzzle->SetActive(true);
  // The roll runs from 0 to 9, so with the player in range half the shots go to each side. Out of
  // range, all of them go to the companion.
  if (roll % 2 == 1 || !can_damage)
    ShootCompanion();
  else
    ShootPlayer();
}

void Enemy_AI_Human::ShootCompanion() {
  // Set before the companion is looked up, so the soldier's aim changes even when there is nobody
  // to hurt.
  focus_companion_solider = true;
  Scene_Controller* level = CurrentLevel();
  GameObject* companion = level ? level->ref_companion_Soldier.get() : nullptr;
  if (!companion) return;
  if (CharacterDamage* body = companion->GetComponent<CharacterDamage>())
    body->ApplyDamage(kCompanionShotDamage, glm::vec3(0.0f), transform()->position(), transform(),
                      false, false);
}

void Enemy_AI_Human::ShootPlayer() {
  focus_companion_solider = false;
  Scene_Controller* level = CurrentLevel();
  FPSPlayer* player = level ? level->ref_FPSPlayer.get() : nullptr;
  if (!player) return;
  player->ApplyDamage(PlayerShotDamage(Game_Controller::Instance()->selected_Level), transform(),
                      false);
}

void Enemy_AI_Human::fake_Target() {
  stop_forcefully();
  is_Shooting = false;
  // The soldier may have died since the timer was set. Its status is then no longer attacking, and
  // the decoy run is skipped.
  if (ref_enemyStatus == Status::attacking) {
    current_pt = next_pt;
    current_Target = next_pt;
    // have_Path is still set from the attack start, so this is the same decoy point again.
    next_pt = get_validPOS(ref_gameObj_origin, petroling_area);
    Play(RunCarryRifle);
    can_Move = true;
    ref_enemyStatus = Status::fake_chasing;
    speed = fake_chase_speed;
  }
  // The agent already runs towards the decoy during this second, since Update moves it regardless
  // of stop_Update. Only the range test waits.
  Invoke("start_Update", 1.0);
}

void Enemy_AI_Human::start_Update() {
  stop_forcefully();
  stop_Update = false;
}

void Enemy_AI_Human::call_Reloading() {
  if (dead()) return;
  // Mutes the shot timer for the 1.5 seconds until fire_again.
  is_Shooting = false;
  PlayClip(1);
  Play(ReloadAssaultRifle);
  Invoke("fire_again", 1.5);
}

void Enemy_AI_Human::fire_again() {
  if (dead()) return;
  is_Shooting = true;
  Play(ShotRifle1);
}

void Enemy_AI_Human::chase_target_Again() {
  stop_forcefully();
  // StartAttack begins a new repeating timer for each attack. Without this cancel the old one
  // would tick beside it and double the shots.
  CancelInvoke("show_Muzzle");
  is_Shooting = false;
  if (ref_enemyStatus == Status::fake_attacking) {
    can_Move = true;
    current_pt = next_pt;
    // As have_Path is normally still set, this tends to repeat the old decoy. The next StartAttack
    // clears the flag and searches afresh before the point is used.
    next_pt = get_validPOS(ref_gameObj_origin, petroling_area);
    Play(RunCarryRifle);
    ref_enemyStatus = Status::chasing;
    speed = player_chase_speed;
    NextPlayerHitPoint(current_Target);
  }
  Invoke("start_Update", 1.0);
}

// ------------------------------------------------------------------------------------ damage

void Enemy_AI_Human::ApplyDamage(float amount) {
  health -= amount;
  // Tested before death, so one heavy blow can do both: with health 100 and a threshold of 50, a
  // hit of 120 leaves -20, and the soldier calls the alert and then dies in the same call.
  if (health < anger_Threshold && !is_Alert) alert_Enemy();
  if (health <= 0.0f) emeyDied();
}

void Enemy_AI_Human::emeyDied() {
  // 1. Dies once.
  if (dead()) return;
  // 2. Kit NPCs (the companion) stop picking this figure as a target.
  if (AI* ai = AIComponent.get()) {
    // The registry set on the AI itself takes precedence over the current one.
    NPCRegistry* registry = ai->npcRegistryObj ? ai->npcRegistryObj.get() : NPCRegistry::Current();
    if (registry) registry->UnregisterNPC(ai);
    ai->StopAllRoutines();
  }
  // 3. The status is not death yet: the agent halts on the next frame.
  stop_forcefully();
  is_Shooting = false;
  can_Move = false;
  // 4. The death voice.
  if (Sound_Controller* sounds = CurrentSounds()) sounds->playDeathVoice();
  // 5. and 6. The level counts the kill and checks the longest shot.
  if (Scene_Controller* level = CurrentLevel()) {
    level->enemie_Died();
    level->CheckLongestShotDistance(transform());
  }
  // 7. One of the two death poses.
  Play(Random::Range(0, 10) % 2 == 0 ? Death1 : Death2);
  // 8. to 10. No longer an enemy target, marked dead, the body removed later.
  gameObject()->set_tag("Untagged");
  // From here show_Muzzle, call_Reloading and fire_again return at once, the status tests in
  // fake_Target and chase_target_Again fail, and neither mode step has a branch that matches.
  // Timers still pending during the three seconds before removal therefore cannot revive the
  // fight.
  ref_enemyStatus = Status::death;
  GameObject::Destroy(gameObject(), kBodyRemovalDelay);
}

void Enemy_AI_Human::generate_blood(Transform* /*ref_hitPT*/) { log::Info("SpawnBlood"); }

// ------------------------------------------------------------------------------------ described

void Enemy_AI_Human::Describe(TypeBuilder<Enemy_AI_Human>& t) {
  using E = Enemy_AI_Human;
  // The names this class passes to Invoke, InvokeRepeating and CancelInvoke also appear below as
  // Ops, so a rename must keep both spellings alike. The path is exposed only as its status
  // number.
  t.Field("eye_sight_ray_point", &E::eye_sight_ray_point)
      .Field("enemy_alert_Dist", &E::enemy_alert_Dist)
      .Field("player_damage_Dist", &E::player_damage_Dist)
      .Field("petroling_area", &E::petroling_area)
      .Field("firing_dist", &E::firing_dist)
      .Field("anger_Threshold", &E::anger_Threshold)
      .Field("health", &E::health)
      .Field("damgae_per_Bullet", &E::damgae_per_Bullet)
      .Field("damgae_per_hit", &E::damgae_per_hit)
      .Field("basic_speed", &E::basic_speed)
      .Field("player_chase_speed", &E::player_chase_speed)
      .Field("fake_chase_speed", &E::fake_chase_speed)
      .Field("default_stop_count", &E::default_stop_count)
      .Field("speed", &E::speed)
      .Field("ref_anim", &E::ref_anim)
      .Field("controller", &E::controller)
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
      .Field("is_Shooting", &E::is_Shooting)
      .Field("can_damage", &E::can_damage)
      .Field("ref_muzzle", &E::ref_muzzle)
      .Field("next_pt", &E::next_pt)
      .Field("current_pt", &E::current_pt)
      .Field("ref_audios", &E::ref_audios)
      .Field("ref_blood", &E::ref_blood)
      .Field("focus_companion_solider", &E::focus_companion_solider)
      .Field("AIComponent", &E::AIComponent)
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
      .Op("call_Reloading", &E::call_Reloading)
      .Op("fire_again", &E::fire_again)
      .Op("ApplyDamage", &E::ApplyDamage)
      .Op("emeyDied", &E::emeyDied)
      .StaticProperty("WalkCarryRifle1", [] { return E::WalkCarryRifle1; })
      .StaticProperty("RunCarryRifle", [] { return E::RunCarryRifle; })
      .StaticProperty("ShotRifle1", [] { return E::ShotRifle1; })
      .StaticProperty("CrouchShot_0", [] { return E::CrouchShot_0; })
      .StaticProperty("ReloadAssaultRifle", [] { return E::ReloadAssaultRifle; })
      .StaticProperty("Idle1", [] { return E::Idle1; })
      .StaticProperty("Death1", [] { return E::Death1; })
      .StaticProperty("Death2", [] { return E::Death2; });
}

RL_REGISTER(Enemy_AI_Human);

}  // namespace rl
