/*
 * Showing the loading panel hands the controller's current selection to StartLevel, which stores
 * it again and loads the gameplay scene.
 */
#include "menus/level_starter.h"

#include "core/game_controller.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace rl {

void StartLevel(int mission, int level) {
  Game_Controller* gc = Game_Controller::Instance();
  gc->selected_Mission = mission;
  gc->selected_Level = level;
  // Normal speed is set before the load, whatever scale was in force until now.
  Time::set_timeScale(1.0f);
  SceneManager::LoadScene("GameePlay");
}

void LevelStarter::OnEnable() {
  Game_Controller* gc = Game_Controller::Instance();
  StartLevel(gc->selected_Mission, gc->selected_Level);
}

void LevelStarter::Describe(TypeBuilder<LevelStarter>&) {}

RL_REGISTER(LevelStarter);

}  // namespace rl
