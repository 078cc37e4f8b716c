#pragma once
// The marker of a battle's centre.
#include "platform/component.h"

namespace rl {

/// A marker the weapon package's AI controller looks for in the scene.
class BattleCenter : public Component {
  RL_COMPONENT(BattleCenter)
 public:
  bool FixedFloor = true;
  static void Describe(TypeBuilder<BattleCenter>& t);
};

}  // namespace rl
