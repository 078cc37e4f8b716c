/*
 * Runs the companion frame by frame: Update calls Follow, Fight and ChoosePose in that order,
 * because Fight reads the running state Follow has just set and the pose depends on both. Start
 * caches the sibling components as refs; following needs the agent, fighting needs the AI and the
 * attack, and each part stands down without them. Scans, new destinations and shots are held as
 * deadlines on the game clock. Death is checked before anything else, and Fall then switches the
 * component off.
 */
#include "kit/companion/companion_soldier.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "kit/npc/ai.h"
#include "kit/npc/character_damage.h"
#include "kit/npc/npc_attack.h"
#include "platform/animation.h"
#include "platform/figures.h"
#include "platform/game_object.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/random.h"
#include "platform/time.h"

namespace rl {

namespace {
namespace fs = figure_states;

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}
// Zero faces +Z and a quarter turn faces +X: (1, 0, 0) gives pi/2. TurnTowards builds its rotation
// about +Y from the same measure.
float YawOf(const glm::vec3& v) { return std::atan2(v.x, v.z); }
/// An angle brought into (-pi, pi].
float Wrapped(float radians) {
  // Differences of two yaws can pass half a turn: 350 degrees comes back as -10, so the soldier
  // turns the short way round.
  constexpr float kPi = glm::pi<float>();
  while (radians > kPi) radians -= 2.0f * kPi;
  while (radians <= -kPi) radians += 2.0f * kPi;
  return radians;
}
/// Seconds between looks for the leader while there is none.
constexpr double kLeaderLookInterval = 1.0;
/// Keeps a shot due now from waiting a frame for rounding in the clock.
constexpr double kTimeSlack = 1e-6;
}  // namespace

AI* CompanionSoldier::target() const { return target_.get(); }

void CompanionSoldier::Start() {
  GameObject* go = gameObject();
  ai_ = go->GetComponent<AI>();
  attack_ = go->GetComponent<NPCAttack>();
  health_ = go->GetComponent<CharacterDamage>();
  agent_ = go->GetComponent<NavMeshAgent>();
  animator_ = go->GetComponent<Animator>();
  if (NPCAttack* attack = attack_.get()) {
    if (!attack->muzzle) {
      // Shots leave from a point of our own that each shot turns onto the target, so they
      // fly where the figure means them whatever pose its rifle is in.
      GameObject* aim = GameObject::Create("Aim");
      aim->transform()->SetParent(transform(), false);
      aim->transform()->localPosition = {0.0f, attack->shotHeight, 0.0f};
      attack->muzzle = aim;
    }
    // Shoot moves and turns this object, and it is the attack's own muzzle, so the shot follows
    // it.
    aim_ = attack->muzzle;
  }
  if (NavMeshAgent* agent = agent_.get()) {
    agent->speed = walkSpeed;
    agent->isStopped = true;
  }
  // Gives Fall a rotation to restore even if death comes before the first LateUpdate.
  upright_ = transform()->rotation();
  nextScan_ = Time::time();
  Pose(fs::kIdle1);
}

void CompanionSoldier::Update() {
  if (fallen_) return;
  if (health_ && health_->dead) {
    Fall();
    return;
  }
  Follow();
  Fight();
  ChoosePose();
}

// Damage dealt after this frame's Update is caught here, before the rotation is recorded;
// otherwise upright_ could take over the tipped pose of a dead body.
void CompanionSoldier::LateUpdate() {
  if (fallen_) return;
  if (health_ && health_->dead) {
    Fall();
    return;
  }
  upright_ = transform()->rotation();
}

GameObject* CompanionSoldier::Leader() {
  if (leader) return leader.get();
  const double now = Time::time();
  // The search by tag runs at most once per interval; a leader once found is kept and returned
  // above without searching.
  if (now < nextLeaderLook_) return nullptr;
  nextLeaderLook_ = now + kLeaderLookInterval;
  leader = GameObject::FindFirstWithTag("Player");
  return leader.get();
}

void CompanionSoldier::Follow() {
  NavMeshAgent* agent = agent_.get();
  GameObject* lead = Leader();
  if (!agent || !lead) {
    moving_ = running_ = stalled_ = false;
    if (agent) agent->isStopped = true;
    return;
  }
  const glm::vec3 goal = lead->transform()->position();
  const float d = FlatDistance(transform()->position(), goal);
  // Two distances, so it neither shuffles nor stutters when the leader stands at the edge.
  if (moving_ && d <= followDistance) {
    moving_ = false;
  } else if (!moving_ && d > resumeDistance) {
    moving_ = true;
    // An expired deadline makes the first destination go out in this same frame.
    nextRepath_ = 0.0;
  }
  // Judged by distance alone; running() also asks that it is moving and not stalled.
  running_ = d > catchUpDistance;
  agent->isStopped = !moving_;
  stalled_ = false;
  if (!moving_) return;
  agent->speed = running_ ? runSpeed : walkSpeed;
  const double now = Time::time();
  if (now >= nextRepath_) {
    agent->SetDestination(goal);
    nextRepath_ = now + repathInterval;
  }
  // A leader out of reach (on a roof, behind a fence): it waits at the nearest place.
  stalled_ = !agent->pathPending() && agent->hasPath() && agent->remainingDistance() < 0.2f;
}

void CompanionSoldier::Fight() {
  AI* ai = ai_.get();
  NPCAttack* attack = attack_.get();
  NavMeshAgent* agent = agent_.get();
  if (!ai || !attack || !ai->isActiveAndEnabled()) {
    target_.reset();
    burstLeft_ = 0;
    return;
  }
  const double now = Time::time();
  if (now + kTimeSlack >= nextScan_) {
    target_ = ai->FindNearestTarget();
    nextScan_ = now + scanInterval;
  }
  // An enemy that died since the last look has left the registry.
  if (AI* enemy = target_.get(); enemy && !enemy->registered()) target_.reset();
  AI* enemy = target_.get();
  // Facing is ours while fighting, the agent's (towards where it walks) otherwise.
  if (agent) agent->updateRotation = enemy == nullptr;
  if (!enemy) {
    burstLeft_ = 0;
    return;
  }
  TurnTowards(*enemy);
  // A stalled soldier does not count as running, so it still shoots from the place it cannot get
  // beyond, however far off the leader is.
  if (running()) return;  // catching up first
  // Failing either test leaves burstLeft_ alone, so an interrupted burst goes on with its
  // remaining shots.
  if (AimError(*enemy) > fireAngle || now + kTimeSlack < nextShot_) return;
  if (burstLeft_ <= 0) {
    // The upper bound is exclusive, hence the + 1: 3 and 5 draw from 3, 4 or 5. The max keeps the
    // range valid when burstMax is set below burstMin.
    burstLeft_ = Random::Range(burstMin, std::max(burstMin, burstMax) + 1);
    ++bursts_;
  }
  Shoot(*enemy);
  --burstLeft_;
  // After a burst of three the waits are fireRate, fireRate, then a freshly drawn pause.
  nextShot_ =
      now + (burstLeft_ > 0 ? attack->fireRate : Random::Range(burstPauseMin, burstPauseMax));
}

void CompanionSoldier::TurnTowards(const AI& enemy) {
  const glm::vec3 to = enemy.transform()->position() - transform()->position();
  // An enemy straight above or below has no direction on the ground plane, so the facing stays as
  // it is.
  if (glm::length(glm::vec2(to.x, to.z)) < 1e-3f) return;
  const float yaw = YawOf(transform()->forward());
  // The most it may turn this frame: 360 degrees per second over 0.02 s is 7.2 degrees. The clamp
  // below lets it land exactly on the target instead of swinging past.
  const float step = glm::radians(turnSpeed) * Time::frameTime();
  const float turn = std::clamp(Wrapped(YawOf(to) - yaw), -step, step);
  transform()->set_rotation(glm::angleAxis(yaw + turn, glm::vec3(0.0f, 1.0f, 0.0f)));
}

float CompanionSoldier::AimError(const AI& enemy) const {
  const glm::vec3 to = enemy.transform()->position() - transform()->position();
  // With no direction to miss, the error is zero and the angle test in Fight passes.
  if (glm::length(glm::vec2(to.x, to.z)) < 1e-3f) return 0.0f;
  return std::abs(glm::degrees(Wrapped(YawOf(to) - YawOf(transform()->forward()))));
}

void CompanionSoldier::Shoot(const AI& enemy) {
  NPCAttack* attack = attack_.get();
  if (Transform* aim = aim_ ? aim_->transform() : nullptr) {
    const glm::vec3 from =
        muzzle ? muzzle->transform()->position()
               : transform()->position() + glm::vec3(0.0f, attack->shotHeight, 0.0f);
    const glm::vec3 at = enemy.transform()->position() + glm::vec3(0.0f, aimHeight, 0.0f);
    // The point is moved before it is turned, since the direction to the target depends on where
    // it stands; the rifle's animated pose gives the place but not the aim.
    aim->set_position(from);
    if (glm::length(at - from) > 1e-3f) aim->LookAt(at);
  }
  attack->FireOneShot();
}

void CompanionSoldier::Fall() {
  // Set first, as it is what keeps Update and LateUpdate from coming here twice.
  fallen_ = true;
  moving_ = running_ = false;
  target_.reset();
  burstLeft_ = 0;
  // The health component tips a bare body over; this figure falls by its own death pose.
  transform()->set_rotation(upright_);
  if (NavMeshAgent* agent = agent_.get()) {
    agent->isStopped = true;
    agent->set_enabled(false);
  }
  // The body no longer stops shots, projectiles or the player.
  for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) c->set_enabled(false);
  Pose(fs::kDeath1);
  set_enabled(false);
}

// Running outranks fighting, and a stalled soldier is posed as standing although moving_ is still
// true.
void CompanionSoldier::ChoosePose() {
  const bool fighting = target_.get() != nullptr;
  if (moving_ && !stalled_)
    Pose(running_ ? fs::kRunCarryRifle : fighting ? fs::kWalkAimRifle : fs::kWalkCarryRifle);
  else
    Pose(fighting ? fs::kShotRifle : fs::kIdle1);
}

void CompanionSoldier::Pose(std::string_view state) {
  // Called every frame, so an unchanged state must not start its animation over.
  if (state == pose_) return;
  // Only a view is stored: the text passed in has to outlive this component.
  pose_ = state;
  if (Animator* animator = animator_.get()) animator->Play(state);
}

void CompanionSoldier::Describe(TypeBuilder<CompanionSoldier>& t) {
  using C = CompanionSoldier;
  t.Field("leader", &C::leader)
      .Field("followDistance", &C::followDistance)
      .Field("resumeDistance", &C::resumeDistance)
      .Field("catchUpDistance", &C::catchUpDistance)
      .Field("walkSpeed", &C::walkSpeed)
      .Field("runSpeed", &C::runSpeed)
      .Field("scanInterval", &C::scanInterval)
      .Field("turnSpeed", &C::turnSpeed)
      .Field("fireAngle", &C::fireAngle)
      .Field("burstMin", &C::burstMin)
      .Field("burstMax", &C::burstMax)
      .Field("burstPauseMin", &C::burstPauseMin)
      .Field("burstPauseMax", &C::burstPauseMax)
      .Field("aimHeight", &C::aimHeight)
      .Property("following", [](const C& c) { return c.following(); })
      .Property("stalled", [](const C& c) { return c.stalled(); })
      .Property("fallen", [](const C& c) { return c.fallen(); })
      .Property("burstsFired", [](const C& c) { return c.burstsFired(); })
      .Property("target",
                [](const C& c) {
                  const AI* enemy = c.target();
                  return enemy ? enemy->gameObject()->name() : std::string();
                })
      .Property("pose", [](const C& c) { return std::string(c.pose()); });
}

RL_REGISTER(CompanionSoldier);

}  // namespace rl
