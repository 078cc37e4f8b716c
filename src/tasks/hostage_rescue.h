#pragma once
// The hostage: a prompt when the player arrives in its volume; freed when the main loader
// passes 0.9 while the player is still inside, then it runs to a set point and is removed.
#include <cstdint>

#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class Animator;
class NavMeshAgent;

class Special_Task : public Component {
  RL_COMPONENT(Special_Task)
 public:
  enum class TaskType : std::int32_t { None = 0, Hostages = 1, Time_Bomb = 2 };

  /// Receives the trigger "canRun" on release.
  Ref<Animator> ref_anim;
  Ref<NavMeshAgent> ref_agent;
  /// Set once, when the hostage is released.
  bool canRun = false;
  /// Where the released hostage runs to.
  Ref<GameObject> ref_fakeDest;
  /// Seconds from release to the removal of the hostage's top-level object.
  float destroyTime = 0.0f;
  TaskType selected_Task = TaskType::None;
  /// Arms the reaction to the player's arrival; false while the prompt is up.
  bool can_call = true;

  /// Faces the camera; runs to ref_fakeDest once released.
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  /// Diagnostic: logs which task this is.
  void test();

  static void Describe(TypeBuilder<Special_Task>& t);

 private:
  void Release();
};

}  // namespace rl
