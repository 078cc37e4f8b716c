/*
 * Passes screen and refresh requests on through class-wide signals, which need no living handler;
 * the component itself only keeps a single object alive across scene loads.
 */
#include "flow/action_handler.h"

#include "platform/game_object.h"

namespace rl {

Ref<ActionHandler> ActionHandler::instance;
ui::Signal<int> ActionHandler::ref_UIScreens;
ui::Signal<> ActionHandler::ref_UpdateUI;
bool ActionHandler::showBtn = false;
ui::Signal<int> EventManager::updateUI;

void ActionHandler::Awake() {
  // The first handler stays; a later one takes its whole game object with it.
  if (instance && instance.get() != this) {
    GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
  GameObject::KeepAcrossSceneLoads(gameObject());
}

void ActionHandler::setUIScreen(int screenIndex) { ref_UIScreens.Invoke(screenIndex); }

void ActionHandler::Update_UI() { ref_UpdateUI.Invoke(); }

void ActionHandler::Describe(TypeBuilder<ActionHandler>& t) {
  t.Static("showBtn", &ActionHandler::showBtn);
}

RL_REGISTER(ActionHandler);

}  // namespace rl
