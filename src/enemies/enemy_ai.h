#pragma once
// A swimming creature enemy: it swims from one authored waypoint to the next while calm and,
// once made aggressive (by damage below its anger threshold or by its authored mode), chases
// the player's hit points, attacks, swims off to a decoy waypoint, attacks again and chases
// again, on 4-second timers. It moves through a character controller and plays the legacy
// clips "swim idle", "attack" and "death". Its attacks hurt nobody. Movement_Test is the same
// creature with fixed numbers; both follow creature_rules.h.
#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class Animation;
class CharacterController;

class Enemy_AI : public Component {
  RL_COMPONENT(Enemy_AI)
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

  static constexpr double kBodyRemovalDelay = 5.0;

  float attacking_Dist = 0.0f;   ///< authored: distance to its target at which it attacks
  float anger_Threshold = 0.0f;  ///< authored: health below which damage makes it aggressive
  float health = 100.0f;
  float basic_speed = 0.0f;  ///< authored: patrol speed
  float player_chase_speed = 0.0f;
  float fake_chase_speed = 0.0f;
  float speed = 0.0f;  ///< current speed
  Ref<Animation> ref_anim;
  Ref<CharacterController> controller;
  /// What it swims towards, followed as it moves.
  Ref<GameObject> current_Target;
  bool can_Move = true;
  enemyStatus ref_enemyStatus = enemyStatus::idle;
  enemyMode ref_enemyMode = enemyMode::happy;
  std::vector<Ref<GameObject>> ref_Petroling_POS, ref_Hiding_POS, ref_Fake_Targets_POS;
  int pet_Index = 1, hid_Index = 1, fak_Index = 1;
  bool is_Alert = false;
  int counter_enemy = 0;

  void Start() override;
  void Update() override;

  /// Takes its clip player and controller; health 100; patrol speed.
  void set_BasicParams();
  /// Once only: aggressive.
  void alert_Enemy();
  /// To the next decoy waypoint (timer, 4 s into an attack).
  void fake_Target();
  /// Back to the chase (timer, 4 s into the second attack).
  void chase_target_Again();
  void Move_Towards_Target();
  void set_Enemy_Target(Ref<GameObject> ref_target);
  Transform* get_PetrolingPOS();
  Transform* get_FakePOS();
  Transform* get_HidingPOS();
  void ApplyDamage(int Damage);
  void emeyDied();

  static void Describe(TypeBuilder<Enemy_AI>& t);

 private:
  bool dead() const { return ref_enemyStatus == enemyStatus::death; }
  bool Near(float distance) const;
  void Target(Transform* t) { current_Target = t ? t->gameObject() : nullptr; }

  bool warned_[3] = {false, false, false};
};

}  // namespace rl
