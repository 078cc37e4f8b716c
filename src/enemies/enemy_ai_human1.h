#pragma once
// A soldier variant that never shoots anybody: it patrols random reachable points within
// `range` of where it stands, is alerted by the player coming within `ref_Alert_Range` (or by
// damage), then runs the soldier's cycle on fixed 4-second timers: chase the player's hit
// points, stand and aim, run to a random point nearby, stand and aim again, chase again. Its
// damage entry takes whole numbers and no body zone calls it.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "enemies/soldier_basics.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/navigation_components.h"

namespace rl {

class Animator;

class Enemy_AI_Human1 : public Component {
  RL_COMPONENT(Enemy_AI_Human1)
 public:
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
  enum class enemyMode : std::int32_t { none = 0, happy = 1, aggressive = 2 };

  /// How close to a patrol point counts as arrived.
  static constexpr float kArriveDistance = 1.0f;
  /// How far from a random point the nearest mesh point may lie.
  static constexpr float kMeshSnapDistance = 2.0f;
  /// Seconds of each stand-and-aim before the next run.
  static constexpr double kAttackSeconds = 4.0;
  /// Seconds the body stays after death.
  static constexpr double kBodyRemovalDelay = 5.0;
  /// The most attempts one RandomPoint call makes, and the most hit_for_path grows to:
  /// partial paths raise the budget, but a place where only partial paths exist must not hang
  /// the frame.
  static constexpr int kMaxPathAttempts = 100;

  float range = 30.0f;           ///< radius of its random points
  float attacking_Dist = 0.0f;   ///< authored: distance to its target at which it stops
  float ref_Alert_Range = 0.0f;  ///< authored: alert radius around the enemy
  int hit_for_path = 20;         ///< attempt budget of RandomPoint (partial paths raise it)
  float anger_Threshold = 0.0f;  ///< health below which damage alerts it
  float health = 100.0f;         ///< set to 100 when it starts
  float basic_speed = 0.0f;      ///< agent speed while patrolling
  float player_chase_speed = 0.0f;
  float fake_chase_speed = 0.0f;
  float default_stop_count = 4.0f;  ///< seconds of every patrol pause
  float speed = 0.0f;               ///< current agent speed
  Ref<Animator> ref_anim;
  glm::vec3 current_Target{0.0f};
  bool can_Move = true;
  enemyStatus ref_enemyStatus = enemyStatus::idle;
  enemyMode ref_enemyMode = enemyMode::happy;
  std::vector<Ref<GameObject>> ref_Petroling_POS, ref_Hiding_POS, ref_Fake_Targets_POS;
  int pet_Index = 1, hid_Index = 1, fak_Index = 1;
  float stop_count = 0.0f;
  bool is_Alert = false;
  glm::vec3 ref_valid_POS{0.0f};  ///< last point RandomPoint found
  Ref<NavMeshAgent> ref_agent;
  NavMeshPath path;
  /// Its own object: points "around the origin" are points around where it stands now.
  Ref<GameObject> ref_gameObj_origin;
  int counter_enemy = 0;  ///< its own deaths

  void Start() override;
  void Update() override;

  void set_BasicParams();
  /// Once only: aggressive mode (no voice).
  void alert_Enemy();
  /// The run to a random point nearby (timer, 4 s into an attack).
  void fake_Target();
  /// Back to the chase (timer, 4 s into the second stand).
  void chase_target_Again();
  /// Sends the agent to current_Target at `speed`, or holds it.
  void Move_Towards_Target();
  void set_Enemy_Target(glm::vec3 ref_target);
  /// A random reachable point within `range` of the centre object, or its own position.
  glm::vec3 get_calculated_Pt(Ref<GameObject> ref_Center_PT);
  /// Up to hit_for_path random points within `range` of `center`, snapped to the mesh: the
  /// first with a complete path wins. Partial and invalid paths raise hit_for_path (up to
  /// kMaxPathAttempts). False and (0, 0, 0) when nothing was found.
  bool RandomPoint(glm::vec3 center, float range, glm::vec3& result);
  Transform* get_PetrolingPOS();
  Transform* get_FakePOS();
  Transform* get_HidingPOS();
  void ApplyDamage(int Damage);
  /// The death: held, "death", the level counts it, removed 5 s later.
  void emeyDied();

  static void Describe(TypeBuilder<Enemy_AI_Human1>& t);

 private:
  soldier::SentGoal sentGoal_;  // what the agent was last sent towards
  bool dead() const { return ref_enemyStatus == enemyStatus::death; }
  float DistanceTo(const glm::vec3& p) const;
  void Play(int stateHash);
  void NextHitPoint();
  void PatrolStep();
  void AggressiveStep();
  glm::vec3 OwnPoint() { return get_calculated_Pt(ref_gameObj_origin); }
  bool RandomPointOp(glm::vec3 center, float r) {
    glm::vec3 out;
    return RandomPoint(center, r, out);
  }

  bool warned_[3] = {false, false, false};
};

}  // namespace rl
