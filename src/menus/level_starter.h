#pragma once
// How the menu starts a level: one function, so whatever sits between the menu and the level
// (a loading screen, an ad) can be put in here in one place.
#include "platform/component.h"

namespace rl {

/// Selects `mission` and `level` in the game controller and loads the gameplay scene.
void StartLevel(int mission, int level);

/// On the menu's loading panel: showing the panel starts the selected level.
class LevelStarter : public Component {
  RL_COMPONENT(LevelStarter)
 public:
  void OnEnable() override;
  static void Describe(TypeBuilder<LevelStarter>& t);
};

}  // namespace rl
