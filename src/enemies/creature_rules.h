/*
 * Steps a creature through a small state machine that Frame advances once per call. A calm
 * creature patrols; an alerted one chases the player's hit point, attacks, swims to a decoy,
 * attacks there and chases again. Frame starts each attack and schedules a delayed call, and
 * FakeTarget and ChaseAgain are the steps that leave the two attack states. Damage can raise the
 * alert or bring on death, which is final: the other transitions check the status first. All state
 * lives in the component C, and what differs between the creatures comes in through
 * CreatureNumbers.
 */
#pragma once
// The rules both swimming creatures (Enemy_AI, Movement_Test) follow, written once over either
// class's fields. Private to the two components' sources.
#include <string_view>

#include <glm/geometric.hpp>

#include "enemies/enemy_ai_human.h"
#include "enemies/enemy_common.h"
#include "flow/current_sounds.h"
#include "flow/sound_controller.h"
#include "level/current_level.h"
#include "level/scene_controller.h"
#include "platform/animation.h"
#include "platform/figures.h"
#include "platform/physics_components.h"

namespace rl::creature {

/// How close to a waypoint counts as reached (the next one follows without a pause).
inline constexpr float kWaypointReach = 2.0f;
/// Seconds of each attack before the decoy run or the chase.
inline constexpr double kAttackSeconds = 4.0;
/// Seconds of the cross-fade into "death".
inline constexpr float kDeathFade = 0.3f;

/// What sets the two creatures apart.
struct CreatureNumbers {
  float chaseSpeed;
  float decoySpeed;
  // Applies to the player's hit point and to the decoy alike.
  float attackDistance;
  // Health below which a hit alerts a creature that is still calm.
  float angerHealth;
  // Covers the attack on the player only; the decoy attack makes no sound here.
  bool attackSound;
  // How long the dead body stays before its object is destroyed.
  double removalDelay;
};

/// The rules both creatures follow, over either class's fields.
template <class C>
struct Creature {
  using Status = typename C::enemyStatus;
  using Mode = typename C::enemyMode;

  // A creature without an Animation goes through the same states, just without clips.
  static void Play(C& c, std::string_view clip) {
    if (Animation* anim = c.ref_anim.get()) anim->Play(clip);
  }
  static Transform* HitPoint() { return NextPlayerHitPointTransform(); }
  // A null transform clears the target; Near then answers false and Move does nothing.
  static void SetTarget(C& c, Transform* t) { c.current_Target = t ? t->gameObject() : nullptr; }
  static bool Near(const C& c, float distance) {
    const GameObject* target = c.current_Target.get();
    return target &&
           glm::distance(c.transform()->position(), target->transform()->position()) < distance;
  }

  static void BasicParams(C& c) {
    c.ref_anim = c.gameObject()->template GetComponent<Animation>();
    c.controller = c.gameObject()->template GetComponent<CharacterController>();
    c.health = 100.0f;
  }

  static void Frame(C& c, const CreatureNumbers& n) {
    // 1. Calm: from waypoint to waypoint, no pause.
    if (c.ref_enemyMode == Mode::happy) {
      if (c.ref_enemyStatus == Status::idle) {
        c.ref_enemyStatus = Status::petroling;
        SetTarget(c, c.get_PetrolingPOS());
      }
      // Also runs in the frame that began the patrol, so a first waypoint already closer than 2 is
      // passed over for the next one at once.
      if (Near(c, kWaypointReach) && c.ref_enemyStatus == Status::petroling)
        SetTarget(c, c.get_PetrolingPOS());
    }
    // 2. Aggressive: the chase starts only from the patrol.
    if (c.ref_enemyMode == Mode::aggressive) {
      if (c.ref_enemyStatus == Status::petroling) {
        c.ref_enemyStatus = Status::chasing;
        c.speed = n.chaseSpeed;
        SetTarget(c, HitPoint());
      }
      // Measured after the target may have changed above, so an alerted creature already close
      // enough goes from patrol to attack in one frame. The status tests inside keep an attack
      // under way from being started again every frame.
      if (Near(c, n.attackDistance)) {
        if (c.ref_enemyStatus == Status::chasing) {
          c.can_Move = false;
          c.ref_enemyStatus = Status::attacking;
          if (n.attackSound)
            if (Sound_Controller* sounds = CurrentSounds()) sounds->cage_HITSound();
          Play(c, figure_states::kAttack);
          // Nothing in Frame leaves the attacking status, so this delayed call is what ends the
          // attack. The name has to agree with the operation listed in DescribeCreature.
          c.Invoke("fake_Target", kAttackSeconds);
        } else if (c.ref_enemyStatus == Status::fake_chasing) {
          c.can_Move = false;
          Play(c, figure_states::kAttack);
          c.ref_enemyStatus = Status::fake_attacking;
          c.Invoke("chase_target_Again", kAttackSeconds);
        }
      }
    }
    // 3. Walk towards the target.
    c.Move_Towards_Target();
  }

  // The can_Move flag is handed on, not tested here, so SwimTowards is called during an attack as
  // well.
  static void Move(C& c) {
    const GameObject* target = c.current_Target.get();
    if (!target) return;
    SwimTowards(*c.transform(), c.controller.get(), target->transform()->position(), c.speed,
                c.can_Move);
  }

  static void FakeTarget(C& c, const CreatureNumbers& n) {
    // The delayed call can arrive after the creature has died in mid-attack; without this check it
    // would set a dead creature swimming again.
    if (c.ref_enemyStatus != Status::attacking) return;
    Play(c, figure_states::kSwimIdle);
    c.can_Move = true;
    c.ref_enemyStatus = Status::fake_chasing;
    SetTarget(c, c.get_FakePOS());
    c.speed = n.decoySpeed;
  }

  static void ChaseAgain(C& c, const CreatureNumbers& n) {
    // Guards against a late call just as FakeTarget does. The hit point is asked for afresh below,
    // so this chase need not aim at the same one as before.
    if (c.ref_enemyStatus != Status::fake_attacking) return;
    Play(c, figure_states::kSwimIdle);
    c.speed = n.chaseSpeed;
    c.can_Move = true;
    c.ref_enemyStatus = Status::chasing;
    SetTarget(c, HitPoint());
  }

  static void Alert(C& c) {
    // Works once per creature: is_Alert is not cleared by any rule here, so there is no way back
    // to the calm patrol.
    if (c.is_Alert || c.ref_enemyStatus == Status::death) return;
    c.ref_enemyMode = Mode::aggressive;
    c.is_Alert = true;
  }

  static void Damage(C& c, int amount, const CreatureNumbers& n) {
    if (c.ref_enemyStatus == Status::death) return;
    c.health -= static_cast<float>(amount);
    // The comparison is strict: with a limit of 50, a creature left at 50 stays calm and one left
    // at 49 is alerted. This precedes the death check because Alert refuses a dead creature, so
    // one heavy blow can alert and then kill.
    if (c.health < n.angerHealth && !c.is_Alert) c.alert_Enemy();
    if (c.health <= 0.0f) c.emeyDied();
  }

  /// The death; false when it was dead already.
  static bool Die(C& c, const CreatureNumbers& n) {
    // Lets a creature be counted by the level and scheduled for removal only once, however many
    // hits follow.
    if (c.ref_enemyStatus == Status::death) return false;
    c.can_Move = false;
    // Set before the level is told, so a damage or death call made from there returns at once.
    c.ref_enemyStatus = Status::death;
    if (Animation* anim = c.ref_anim.get()) anim->CrossFade(figure_states::kDeath, kDeathFade);
    if (Scene_Controller* level = CurrentLevel()) level->enemie_Died();
    GameObject::Destroy(c.gameObject(), n.removalDelay);
    return true;
  }
};

/// The fields and operations both creatures describe.
template <class E>
void DescribeCreature(TypeBuilder<E>& t) {
  // Both classes must declare every member named here with this exact spelling, or the template
  // does not compile for them.
  t.Field("health", &E::health)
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
      .Field("is_Alert", &E::is_Alert)
      .Op("set_BasicParams", &E::set_BasicParams)
      .Op("alert_Enemy", &E::alert_Enemy)
      .Op("fake_Target", &E::fake_Target)
      .Op("chase_target_Again", &E::chase_target_Again)
      .Op("Move_Towards_Target", &E::Move_Towards_Target)
      .Op("set_Enemy_Target", &E::set_Enemy_Target)
      .Op("ApplyDamage", &E::ApplyDamage)
      .Op("emeyDied", &E::emeyDied);
}

}  // namespace rl::creature
