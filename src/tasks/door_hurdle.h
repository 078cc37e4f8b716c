#pragma once
// The barred door: a bomb prompt when the player arrives in its volume; planted when the main
// loader passes 0.9 while the player is still inside; the door opens two seconds later.
#include <cstdint>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace rl {

class Animator;

class Door_hurdle : public Component {
  RL_COMPONENT(Door_hurdle)
 public:
  enum class TaskType : std::int32_t { None = 0, Hostages = 1, Time_Bomb = 2 };

  /// Where the bomb-planting figure stands (position and rotation are copied).
  Ref<GameObject> ref_bomberTransform;
  /// Receives the trigger "canRun" when the bomb is planted.
  Ref<Animator> ref_anim;
  /// The door; receives the trigger "openDoor".
  Ref<Animator> door_anim;
  /// Set once, when the bomb is planted.
  bool canRun = false;
  // Kept for the shared task layout; the door uses neither.
  Ref<GameObject> ref_fakeDest;
  float destroyTime = 0.0f;
  TaskType selected_Task = TaskType::None;
  /// Arms the reaction to the player's arrival; false while the prompt is up.
  bool can_call = true;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  /// Two seconds of game time after planting: the door opens and the loaders close.
  Routine OpenDoor();
  /// Diagnostic: logs which task this is.
  void test();

  static void Describe(TypeBuilder<Door_hurdle>& t);
};

}  // namespace rl
