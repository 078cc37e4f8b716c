#include "level/level_exit_guard.h"

#include "level/current_level_flow.h"
#include "level/flow_controller.h"

namespace rl {

void LevelExitGuard::OnEnable() {
  // A decided level ignores both the completion and the failure reports.
  if (UIController* flow = CurrentLevelFlow())
    flow->ref_gameStatus = UIController::GameStatus::Complete;
}

void LevelExitGuard::Describe(TypeBuilder<LevelExitGuard>&) {}

RL_REGISTER(LevelExitGuard);

}  // namespace rl
