#pragma once
// A soldier variant whose shots are only a flash: it patrols around an authored centre object
// (`ref_test`), is alerted by the player coming within `ref_Alert_Range` (or by damage), then
// runs the soldier's cycle (chase, stand and fire for 3 s, run to a point near the centre,
// stand and fire for 4 s, chase again) always facing the player while it fires. It has no kit
// NPC component, no companion target and no sounds of its own.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "enemies/soldier_basics.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/navigation_components.h"

namespace rl {

class Animator;

class Enemy_AI_Human2 : public Component {
  RL_COMPONENT(Enemy_AI_Human2)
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

  static constexpr float kArriveDistance = 1.0f;
  /// How far from a random point the nearest mesh point may lie (get_validPOS).
  static constexpr float kValidPosSnap = 1.0f;
  /// How far from a random point the nearest mesh point may lie (RandomPoint).
  static constexpr float kRandomPointSnap = 2.0f;
  /// How many random points get_validPOS tries before it answers the centre.
  static constexpr int kValidPosAttempts = 30;
  static constexpr double kShotInterval = 0.7;
  static constexpr double kAttackSeconds = 3.0;
  static constexpr double kFakeAttackSeconds = 4.0;
  static constexpr double kBodyRemovalDelay = 5.0;

  float ref_Alert_Range = 0.0f;     ///< authored: alert radius around the enemy
  float player_damage_Dist = 0.0f;  ///< authored: can_damage radius (its shots hurt nobody)
  float range_area = 0.0f;          ///< authored: radius of its patrol and decoy points
  float attacking_Dist = 0.0f;      ///< authored: distance to its target at which it fires
  float anger_Threshold = 0.0f;
  float health = 100.0f;
  float basic_speed = 0.0f;
  float player_chase_speed = 0.0f;
  float fake_chase_speed = 0.0f;
  float default_stop_count = 4.0f;
  float speed = 0.0f;
  Ref<Animator> ref_anim;
  glm::vec3 current_Target{0.0f};
  bool can_Move = true;
  enemyStatus ref_enemyStatus = enemyStatus::idle;
  enemyMode ref_enemyMode = enemyMode::happy;
  std::vector<Ref<GameObject>> ref_Petroling_POS, ref_Hiding_POS, ref_Fake_Targets_POS;
  int pet_Index = 1, hid_Index = 1, fak_Index = 1;
  float stop_count = 0.0f;
  bool is_Alert = false;
  glm::vec3 ref_valid_POS{0.0f};
  Ref<NavMeshAgent> ref_agent;
  NavMeshPath path;
  glm::vec3 ref_gameObj_origin{0.0f};  ///< the centre: ref_test's position when it starts
  Ref<GameObject> ref_test;            ///< authored: the object its area is centred on
  int hit_for_path = 20;               ///< attempt budget of RandomPoint
  int counter_enemy = 0;
  bool is_Shooting = false;
  bool can_damage = false;
  Ref<GameObject> ref_muzzle;
  glm::vec3 next_pt{1.0f, 1.0f, 1.0f};
  glm::vec3 current_pt{0.0f};
  bool isStop = false;
  bool stop_Update = false;
  bool have_Path = false;

  void Start() override;
  void Update() override;

  void set_BasicParams();
  /// Once only: aggressive (no voice) and a decoy point prepared around the centre.
  void alert_Enemy();
  /// A fresh reachable point within `range` of `ref_origin` (have_Path is cleared first, so
  /// every call searches); the centre when none is found in kValidPosAttempts tries.
  glm::vec3 get_validPOS(glm::vec3 ref_origin, float range);
  /// Shows the muzzle flash while shooting (repeating timer); hurts nobody.
  void show_Muzzle();
  /// Resumes the aggressive decisions (timer).
  void start_Update();
  void stop_forcefully();
  void fake_Target();
  void player_in_range();
  /// Faces the player's look-at point.
  void lock_Player();
  void chase_target_Again();
  void Move_Towards_Target();
  void set_Enemy_Target(glm::vec3 ref_target);
  /// As Enemy_AI_Human1's, but nothing calls it: a partial path stores the centre.
  bool RandomPoint(glm::vec3 center, float range, glm::vec3& result);
  glm::vec3 get_calculated_Pt(Ref<GameObject> ref_Center_PT);
  Transform* get_PetrolingPOS();
  Transform* get_FakePOS();
  Transform* get_HidingPOS();
  void ApplyDamage(int Damage);
  void emeyDied();

  static void Describe(TypeBuilder<Enemy_AI_Human2>& t);

 private:
  soldier::SentGoal sentGoal_;  // what the agent was last sent towards
  bool dead() const { return ref_enemyStatus == enemyStatus::death; }
  float DistanceTo(const glm::vec3& p) const;
  void Play(int stateHash);
  void NextHitPoint();
  void PatrolStep();
  void AggressiveStep();
  bool RandomPointOp(glm::vec3 center, float r) {
    glm::vec3 out;
    return RandomPoint(center, r, out);
  }

  bool warned_[3] = {false, false, false};
  bool warnedNoPoint_ = false;
};

}  // namespace rl
