#pragma once
// A figure that runs for an authored destination while a flag is set.
#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

/// Sends the figure's navigation agent to Enemy_Destination every frame while
/// isEnemy_Near_to_Player is set (authored content sets it).
class Animal_Enemy_Handler : public Component {
  RL_COMPONENT(Animal_Enemy_Handler)
 public:
  bool isEnemy_Near_to_Player = false;  ///< cleared when it starts
  Ref<GameObject> Enemy_Destination;

  void Start() override;
  void Update() override;
  static void Describe(TypeBuilder<Animal_Enemy_Handler>& t);
};

}  // namespace rl
