#pragma once
// An enemy that stands on its own once it is in play: when it starts it leaves the group it
// was built in (a wave, the level's world), keeping its place, so that it is the root of its
// own hierarchy, as the soldier makes itself. Hits, the crosshair's warning and the aim
// assist's check for death all look at the root of what they hit.
#include "platform/component.h"

namespace rl {

class Detach_On_Start : public Component {
  RL_COMPONENT(Detach_On_Start)
 public:
  void Start() override;
  static void Describe(TypeBuilder<Detach_On_Start>& t);
};

}  // namespace rl
