#pragma once
// The companion soldier: a kit-controlled NPC on the player's side. It keeps a few metres from
// the player on the navigation mesh (walking when the player strays, running when far behind,
// standing once close), picks the nearest enemy it can see among the registered NPCs, turns to
// it and fires in bursts, and falls for good when its health runs out.
//
// It drives the kit's NPC components on its own object: AI (faction and sight), NPCAttack
// (the shots), CharacterDamage (its health), and a NavMeshAgent and an Animator when present.
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "platform/component.h"

namespace rl {

class AI;
class Animator;
class CharacterDamage;
class GameObject;
class NavMeshAgent;
class NPCAttack;

class CompanionSoldier : public Component {
  RL_COMPONENT(CompanionSoldier)
 public:
  // --- following
  /// Whom it follows; the object tagged "Player" when unset.
  Ref<GameObject> leader;
  /// It stops once the leader is this close (measured on the ground plane).
  float followDistance = 3.0f;
  /// Standing, it sets off again once the leader is farther than this.
  float resumeDistance = 4.5f;
  /// Farther than this it runs, and holds its fire until it has caught up.
  float catchUpDistance = 9.0f;
  float walkSpeed = 2.5f;
  float runSpeed = 6.0f;
  /// Seconds of game time between new destinations while it follows.
  float repathInterval = 0.25f;

  // --- fighting
  /// Seconds of game time between looks for the nearest enemy in sight.
  float scanInterval = 0.3f;
  /// Degrees per second it turns towards its target.
  float turnSpeed = 360.0f;
  /// It fires only while facing within this many degrees of its target.
  float fireAngle = 10.0f;
  /// Shots per burst (both included), spaced by the NPCAttack's fireRate.
  int burstMin = 3;
  int burstMax = 5;
  /// Seconds of game time between bursts (drawn for each pause).
  float burstPauseMin = 0.6f;
  float burstPauseMax = 1.2f;
  /// Height above the target's feet it aims at (the chest of a soldier).
  float aimHeight = 1.3f;
  /// The rifle's muzzle (shots leave from there); unset: the NPCAttack's shot height.
  Ref<GameObject> muzzle;

  /// The enemy it is fighting, or null.
  AI* target() const;
  /// True while it goes after the leader (also while it waits at the end of a way that
  /// cannot reach the leader).
  bool following() const { return moving_; }
  /// True while it runs to catch up (it holds its fire meanwhile).
  bool running() const { return moving_ && running_ && !stalled_; }
  /// True while it follows but stands at the nearest place it can reach to the leader.
  bool stalled() const { return moving_ && stalled_; }
  /// Bursts begun so far.
  int burstsFired() const { return bursts_; }
  /// True once it has fallen (its health reached 0).
  bool fallen() const { return fallen_; }
  /// The animation state it asked for last ("" before the first).
  std::string_view pose() const { return pose_; }

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  static void Describe(TypeBuilder<CompanionSoldier>& t);

 private:
  GameObject* Leader();
  void Follow();
  void Fight();
  void TurnTowards(const AI& enemy);
  float AimError(const AI& enemy) const;
  void Shoot(const AI& enemy);
  void Fall();
  void Pose(std::string_view state);
  void ChoosePose();

  Ref<AI> ai_;
  Ref<NPCAttack> attack_;
  Ref<CharacterDamage> health_;
  Ref<NavMeshAgent> agent_;
  Ref<Animator> animator_;
  Ref<GameObject> aim_;  // the point shots leave from, turned onto the target for each shot
  Ref<AI> target_;
  double nextRepath_ = 0.0;
  double nextLeaderLook_ = 0.0;
  double nextScan_ = 0.0;
  double nextShot_ = 0.0;
  int burstLeft_ = 0;
  int bursts_ = 0;
  bool moving_ = false;
  bool running_ = false;
  bool stalled_ = false;
  bool fallen_ = false;
  glm::quat upright_{1.0f, 0.0f, 0.0f, 0.0f};
  std::string_view pose_;
};

}  // namespace rl
