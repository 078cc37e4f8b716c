#pragma once
// The test creature: the swimming creature of Enemy_AI with fixed numbers.
#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class Animation;
class CharacterController;

/// The test creature: Enemy_AI with fixed numbers (chase 5, decoy 7, attack within 3, angry
/// below 90 health), no attack sound, no kill counter, removed 3 s after death. It patrols at
/// its authored `speed`.
/// Named as the game has always named it, kept on purpose: a creature of the levels, not a test.
class Movement_Test : public Component {
  RL_COMPONENT(Movement_Test)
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

  static constexpr float kChaseSpeed = 5.0f;
  static constexpr float kDecoySpeed = 7.0f;
  static constexpr float kAttackDistance = 3.0f;
  static constexpr float kAngerHealth = 90.0f;
  static constexpr double kBodyRemovalDelay = 3.0;

  float health = 100.0f;
  float speed = 0.0f;       ///< authored: patrol speed (the chase and decoy set their own)
  bool isDie = false;       ///< not read
  float test_Speed = 0.0f;  ///< not read
  Ref<Animation> ref_anim;
  Ref<CharacterController> controller;
  Ref<GameObject> current_Target;
  bool can_Move = true;
  enemyStatus ref_enemyStatus = enemyStatus::idle;
  enemyMode ref_enemyMode = enemyMode::happy;
  std::vector<Ref<GameObject>> ref_Petroling_POS, ref_Hiding_POS, ref_Fake_Targets_POS;
  int pet_Index = 1, hid_Index = 1, fak_Index = 1;
  bool is_Alert = false;

  void Start() override;
  void Update() override;

  void set_BasicParams();
  void alert_Enemy();
  void fake_Target();
  void chase_target_Again();
  void Move_Towards_Target();
  void set_Enemy_Target(Ref<GameObject> ref_target);
  Transform* get_PetrolingPOS();
  Transform* get_FakePOS();
  Transform* get_HidingPOS();
  void ApplyDamage(int Damage);
  void emeyDied();

  static void Describe(TypeBuilder<Movement_Test>& t);

 private:
  bool dead() const { return ref_enemyStatus == enemyStatus::death; }
  bool Near(float distance) const;
  void Target(Transform* t) { current_Target = t ? t->gameObject() : nullptr; }

  bool warned_[3] = {false, false, false};
};

}  // namespace rl
