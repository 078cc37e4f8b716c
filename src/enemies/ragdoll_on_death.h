#pragma once
// Makes a soldier with a ragdoll fall as one when it dies: on the frame its status turns to
// death, the figure's StairDismount is handed a hit on the chest's body from the player's side
// and thrown into ragdoll, the chest pushed away from the player by `push`.
#include "platform/component.h"

namespace rl {

class Ragdoll_On_Death : public Component {
  RL_COMPONENT(Ragdoll_On_Death)
 public:
  /// The impulse given to the chest each frame of the push.
  float push = 6.0f;
  /// Set once the figure has fallen.
  bool fallen = false;

  void Update() override;
  static void Describe(TypeBuilder<Ragdoll_On_Death>& t);
};

}  // namespace rl
