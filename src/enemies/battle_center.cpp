/*
 * Describes the marker's one field and registers the component.
 */
#include "enemies/battle_center.h"

namespace rl {

void BattleCenter::Describe(TypeBuilder<BattleCenter>& t) {
  t.Field("FixedFloor", &BattleCenter::FixedFloor);
}

RL_REGISTER(BattleCenter);

}  // namespace rl
