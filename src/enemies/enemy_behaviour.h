#pragma once
// A self-contained enemy figure driven by a small state machine on a navigation agent and an
// animator: while calm it walks a loop of authored waypoints, pausing at each in an idle
// animation; once the player comes within sight it turns aggressive for good, chases the
// player and at close range opens engagements (stand and fire, then run to the next waypoint
// as cover). It only moves and animates the figure: no health, no damage, no kill reports.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace rl {

class Animator;
class NavMeshAgent;

class Enemy_Behaviour : public Component {
  RL_COMPONENT(Enemy_Behaviour)
 public:
  /// What the enemy is doing.
  enum class EnemyStatus : std::int32_t {
    none = 0,
    idle = 1,
    walk = 2,
    walkShoot = 3,
    walkAim = 4,
    crouchShoot = 5,  ///< never set here
    reload = 6,
    death = 7,  ///< set from outside; freezes every decision
    run = 8,
    runShoot = 9,
  };
  /// Its attitude. defensive, attackedType1 and attackedType2 only take effect when set from
  /// outside; the sighting always picks attackedType4.
  enum class EnemyMode : std::int32_t {
    none = 0,
    defensive = 1,
    calmed = 2,
    attackedType1 = 3,
    attackedType2 = 4,
    attackedType3 = 5,
    attackedType4 = 6,
    s = 7,
  };

  /// Farther than this the enemy approaches or chases the player.
  static constexpr float kChaseBeyond = 7.0f;
  /// At this distance or closer an engagement starts.
  static constexpr float kEngageWithin = 5.0f;
  /// The band of remaining path distance in which a waypoint pause begins.
  static constexpr float kPauseFrom = 0.1f, kPauseTo = 1.0f;
  /// A pause ends once this little of it is left.
  static constexpr float kPauseEnd = 0.1f;
  /// Seconds from the standing shot of the fourth attack to the run for cover.
  static constexpr double kCoverDelay = 2.0;
  /// The fixed speed of the run for cover.
  static constexpr float kCoverSpeed = 4.0f;

  bool is_player_active = false;  ///< the player pivot was found at creation; not read
  int idle_no = 0;                ///< last idle animation drawn: 0 or 1
  float petrolingSpeed = 3.5f;
  float chasingSpeed = 4.0f;
  float hidingSpeed = 0.0f;  ///< not read
  float enemySight = 15.0f;
  Ref<Animator> ref_anim;
  Ref<NavMeshAgent> ref_nav;
  Ref<GameObject> ref_player_pos;  ///< the object named "FPS_Player_Pivot"
  /// Authored: the patrol waypoints, visited in order and round again.
  std::vector<Ref<GameObject>> ref_petrolingPOS;
  Ref<GameObject> ref_enemy_Child;  ///< authored: the visible figure, turned to the player
  float idle_time = 0.0f;           ///< seconds left of the current pause
  float idle_time_value = 0.0f;     ///< length of every pause: 5 or 6, drawn at creation
  float fire_time = 0.0f;           ///< time of the last fireAgain; not read
  float fire_timeValue = 0.0f;      ///< 2 or 3 plus one physics step; not read
  int dest_POS = 0;                 ///< index of the next waypoint
  bool isCombatStart = false;       ///< an engagement runs, or the run for cover
  /// One-shot guard of the approach's and chase's movement triggers.
  bool canCall = true;
  EnemyMode enemy_mode = EnemyMode::calmed;
  EnemyStatus enemy_status = EnemyStatus::idle;

  /// Creation: default values, references, the first idle.
  void Awake() override;
  /// First frame: off to waypoint 0.
  void Start() override;
  void Update() override;

  void set_default_Values();
  void set_Component_refrences();
  /// A random idle ("Idle1" or "Idle2"), the agent stopped, calmed and idle.
  void set_default_Anim();
  void Go_4_Petrolling();
  /// The next waypoint's position; the index moves on, round to 0 after the last.
  glm::vec3 get_petrolingDest();
  /// Straight-line distance to the player pivot (infinity without one).
  float playerDistance();
  bool alert_Enemy();
  /// Turns aggressive: always attackedType4.
  void setEnemy_Mode();
  void Go_4_Player();
  void Go_4_chaseing_Player();
  /// One engagement: stop, wait a frame, open the attack of the current mode.
  void startCombat();
  void Go_4_AttackType1();
  void Go_4_AttackType2();
  void Go_4_AttackType3();
  void Go_4_AttackType4();
  void Go_4_Cover();
  void LookAtPlayer();
  void stop_Navemesh();
  void start_Navemesh(float desire_speed);
  void Go_4_Reloading();
  void fireAgain();
  /// Compares the status with death; changes nothing.
  void Enemy_Death();

  static void Describe(TypeBuilder<Enemy_Behaviour>& t);

 private:
  Routine Combat();
  void Trigger(const char* name);
  void WaypointPause();
  bool OpensShot() const;

  bool warnedNoWaypoint_ = false;
};

}  // namespace rl
