#pragma once
// Sits on the level's loading screen of the way home. When the screen is shown the level is
// decided for good: the flow controller takes no later report, so a last shot or the clock
// running out under the loading screen neither shows its panel nor stops time (which would
// hold the loading screen's wait for ever).
#include "platform/component.h"

namespace rl {

class LevelExitGuard : public Component {
  RL_COMPONENT(LevelExitGuard)
 public:
  void OnEnable() override;
  static void Describe(TypeBuilder<LevelExitGuard>& t);
};

}  // namespace rl
