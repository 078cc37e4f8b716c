#pragma once
// The soldier enemy the levels are fought against: it wanders calmly around where it stood,
// is alerted by the player coming close or by damage, then runs one fixed combat cycle for the
// rest of its life (chase, fire, run to a decoy point, crouch and fire with one reload, chase
// again). Its shots are not projectiles: each one hits the player or the companion soldier for
// a fixed amount. Damage arrives from its body zones (Enemy_Body) through ApplyDamage.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "enemies/soldier_basics.h"
#include "platform/audio_source.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/navigation_components.h"

namespace rl {

class AI;
class Animator;
class CharacterController;
class Scene_Controller;
class Sound_Controller;

class Enemy_AI_Human : public Component {
  RL_COMPONENT(Enemy_AI_Human)
 public:
  /// What the enemy is doing. `none` and `hiding` are never entered.
  enum class enemyStatus : std::int32_t {
    none = 0,
    idle = 1,
    petroling = 2,
    chasing = 3,
    attacking = 4,
    fake_chasing = 5,
    fake_attacking = 6,
    hiding = 7,
    death = 8,
  };
  /// Its attitude: `happy` patrols, `aggressive` fights (for good).
  enum class enemyMode : std::int32_t { none = 0, happy = 1, aggressive = 2 };

  /// How many random points get_validPOS tries before it gives up (see get_validPOS).
  static constexpr int kValidPosAttempts = 30;
  /// How close to a patrol point counts as arrived.
  static constexpr float kArriveDistance = 1.0f;
  /// How far from a random point the nearest mesh point may lie.
  static constexpr float kMeshSnapDistance = 1.0f;
  /// Seconds between two shots while an attack cycle runs.
  static constexpr double kShotInterval = 0.7;

  // --- authored (set per enemy by the level data)
  Ref<GameObject> eye_sight_ray_point;  ///< not read
  float enemy_alert_Dist = 0.0f;        ///< alert radius around the enemy
  float player_damage_Dist = 0.0f;      ///< radius within which its shots may hit the player
  float petroling_area = 0.0f;          ///< radius of its patrol points and decoy points
  float firing_dist = 0.0f;             ///< distance to its target at which it stops and fires
  float anger_Threshold = 0.0f;         ///< health below which damage alerts it
  float health = 100.0f;                ///< set to 100 when it starts
  float damgae_per_Bullet = 0.0f;       ///< not read
  float damgae_per_hit = 0.0f;          ///< not read
  float basic_speed = 0.0f;             ///< agent speed while patrolling
  float player_chase_speed = 0.0f;      ///< agent speed while chasing the player
  float fake_chase_speed = 0.0f;        ///< agent speed while running to the decoy point
  float default_stop_count = 4.0f;      ///< seconds of every patrol pause
  float speed = 0.0f;                   ///< current agent speed
  Ref<Animator> ref_anim;
  Ref<CharacterController> controller;              ///< not used
  glm::vec3 current_Target{0.0f};                   ///< where the agent is sent every frame
  bool can_Move = true;                             ///< agent moving (true) or held (false)
  enemyStatus ref_enemyStatus = enemyStatus::idle;  ///< authored; idle starts the patrol
  enemyMode ref_enemyMode = enemyMode::happy;       ///< authored; happy for a patrolling enemy
  std::vector<Ref<GameObject>> ref_Petroling_POS, ref_Hiding_POS,
      ref_Fake_Targets_POS;                         ///< not read
  int pet_Index = 1, hid_Index = 1, fak_Index = 1;  ///< not read
  float stop_count = 0.0f;                          ///< seconds left of the current patrol pause
  bool is_Alert = false;                            ///< alerted once; never cleared
  glm::vec3 ref_valid_POS{0.0f};
  Ref<NavMeshAgent> ref_agent;
  NavMeshPath path;                    ///< scratch path of get_validPOS
  glm::vec3 ref_gameObj_origin{0.0f};  ///< centre of the patrol area
  bool is_Shooting = false;
  bool can_damage = false;     ///< the player is within player_damage_Dist (refreshed every frame)
  Ref<GameObject> ref_muzzle;  ///< muzzle flash, shown on every shot (it hides itself)
  glm::vec3 next_pt{1.0f, 1.0f, 1.0f};  ///< the prepared decoy point
  glm::vec3 current_pt{0.0f};           ///< copy of next_pt kept by the decoy steps; not read
  std::vector<ClipPtr> ref_audios;      ///< 0: the shot, 1: the reload
  Ref<GameObject> ref_blood;            ///< not read
  /// The enemy faces (and last fired at) the companion soldier rather than the player.
  bool focus_companion_solider = true;
  Ref<AI> AIComponent;
  bool isStop = false;       ///< while set, the per-frame logic does nothing
  bool stop_Update = false;  ///< pauses the aggressive decisions while a timed step is pending
  bool have_Path = false;    ///< ref_valid_POS holds a usable point

  // Class-wide animation state hashes.
  static const int WalkCarryRifle1;
  static const int RunCarryRifle;
  static const int ShotRifle1;
  static const int CrouchShot_0;
  static const int ReloadAssaultRifle;
  static const int Idle1;
  static const int Death1;
  static const int Death2;

  /// Detaches from its parent (it becomes the root of its zones), takes its kit AI component,
  /// remembers its origin and sets its basic parameters.
  void Start() override;
  void Update() override;

  /// Takes the agent, the animator and the audio source; health 100; patrol speed and pause.
  void set_BasicParams();
  /// Once only: aggressive mode and the alert voice.
  void alert_Enemy();
  /// A random point within `range` of `ref_origin` that the agent can reach, or the point found
  /// before while have_Path is set. Tries kValidPosAttempts points; when none is reachable it
  /// answers the enemy's own position (have_Path stays clear, so the next call searches again).
  glm::vec3 get_validPOS(glm::vec3 ref_origin, float range);
  /// One shot of the attack cycle (repeating timer).
  void show_Muzzle();
  /// Resumes the aggressive decisions (timer).
  void start_Update();
  /// Halts the agent of a dead enemy; nothing for a live one.
  void stop_forcefully();
  /// The decoy run (timer, 2 to 4 s into an attack).
  void fake_Target();
  /// can_damage = the player is closer than player_damage_Dist.
  void player_in_range();
  /// Faces the companion (focus_companion_solider) or the player's look-at point.
  void lock_Player();
  /// Back to the chase (timer, 6 or 7 s into a fake attack).
  void chase_target_Again();
  /// Sends the agent to current_Target at `speed`, or holds it.
  void Move_Towards_Target();
  void set_Enemy_Target(glm::vec3 ref_target);
  /// The reload of a fake attack (timer, 2 s in).
  void call_Reloading();
  /// Firing again after the reload (timer, 1.5 s after call_Reloading).
  void fire_again();
  /// A blow of `amount` from a body zone: health, alert below the anger threshold, death at 0.
  void ApplyDamage(float amount);
  /// The death sequence; every call after the first does nothing.
  void emeyDied();
  /// Writes "SpawnBlood" to the log; nothing calls it.
  void generate_blood(Transform* ref_hitPT);

  /// Damage one shot does to the player at a selected level: 6 below 5, 8 up to 11, else 9.
  static float PlayerShotDamage(int selectedLevel);

  static void Describe(TypeBuilder<Enemy_AI_Human>& t);

 private:
  soldier::SentGoal sentGoal_;  // what the agent was last sent towards
  bool dead() const { return ref_enemyStatus == enemyStatus::death; }
  float DistanceTo(const glm::vec3& p) const;
  void Play(int stateHash);
  /// The position of the level's next player hit point (the shared rotation advances), or
  /// nothing without a level controller.
  bool NextPlayerHitPoint(glm::vec3& out) const;
  void PatrolStep();
  void AggressiveStep();
  void StartAttack();
  void StartFakeAttack();
  void ShootCompanion();
  void ShootPlayer();
  void PlayClip(size_t index);

  Ref<AudioSource> audio_;
  bool warnedNoPoint_ = false;
  bool warnedNoClip_ = false;
};

}  // namespace rl
